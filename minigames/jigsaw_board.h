#pragma once
// JigsawBoard: the jigsaw's board layer. It cuts the next location's painting into its pieces,
// scatters them around the solution, lets the player drag (or, after a short click, carry) one
// at a time, snaps a piece released near its place into the picture and scores it, runs the
// first round's tutorial piece and the idle zigzag, and fades the clean painting in at the win.
#include "game/game_board.h"
#include "minigames/jigsaw_piece.h"
#include "minigames/win_fade.h"

class Image;
struct GroupLayoutItem;
class ParticleEngine;

class JigsawBoard : public GameBoard {
 public:
  static constexpr int kWinFadeMs = kMiniGameWinFadeMs;
  static constexpr int kCarryClickMs = 300;
  static constexpr int kIdleMs = 12000;
  static constexpr int kWellDoneTimer = 476;
  static constexpr int kWellDoneDelayMs = 1500;
  static constexpr int kPoints = 200;
  static constexpr int kDragCursor = 3;
  static constexpr int kHandCursor = 1;

  JigsawBoard();
  ~JigsawBoard() override;

  // Layer.
  void Draw() override;
  void OnCreate() override;
  void OnLoaded() override;
  bool OnLButtonDown(int keys, int x, int y) override;
  void OnMouseMove(int keys, int x, int y) override;
  void OnDragEnd(int keys, int x, int y) override;
  void OnDragMove(int keys, int x, int y) override;
  bool Update() override;
  bool OnTimer(int id, int index) override;

  // GameBoard.
  void StartLevel(bool resume) override;
  void StartPlay() override {}
  bool CanSave() override { return true; }
  bool Serialize(SaveArchive& archive) override;

  bool TrySnap(int x, int y);
  void DropPiece(bool snapped);
  void MovePiece(int x, int y);
  void ResetIdle();
  void StartReveal();
  void CancelDrag();
  void CutPieces(int parity);
  void GetPieceSize(int column, int row, int parity, int* width, int* height, int* shadowId);
  void BuildPieces(int paintingId, int parity, bool resume);

  // The panel's goal, faded out with the pause button at the win; not owned.
  void SetGoalGroup(GroupLayoutItem* group) { goalGroup_ = group; }

  // Where a piece belongs on the board.
  IntPoint TargetOf(const JigsawPiece& piece) const;

  JigsawPieceList& GetLoose() { return loose_; }
  JigsawPieceList& GetPlaced() { return placed_; }
  JigsawPiece* GetDragged() const { return dragged_; }
  JigsawPiece* GetTutorialPiece() const { return tutorialPiece_; }
  bool IsTutorialActive() const { return tutorialActive_; }
  bool IsCarrying() const { return carry_; }
  bool IsWon() const { return won_; }
  int GetWinFade() const { return winFade_; }
  const Rect& GetBounds() const { return bounds_; }
  IntPoint GetSolutionOrigin() const { return origin_; }
  int GetSnapMargin() const { return margin_; }
  int GetCellWidth() const { return cellWidth_; }
  int GetCellHeight() const { return cellHeight_; }
  Image* GetCutImage() const { return cut_; }
  JigsawPiece* GetWobblePiece() const { return wobblePiece_; }
  int GetIdleLeft() const { return idleLeft_; }

 private:
  // The source point of a piece index in the parity's array; (0, 0) past a short array.
  IntPoint SourceOf(int index) const;
  void DrawPiece(const JigsawPiece& p, int x, int y);
  void DrawPainting(int alpha);
  void StartDragOf(int x, int y);

  Image* cut_ = nullptr;
  GroupLayoutItem* goalGroup_ = nullptr;
  // Where the puzzle's picture lies in the painting, and the part of it the pieces cover.
  IntPoint paintingOffset_{};
  Rect solved_{};
  Rect bounds_{};
  IntPoint shadowOffset_{};
  IntPoint origin_{};
  int margin_ = 0;
  int cellWidth_ = 0, cellHeight_ = 0;
  int parity_ = 1;
  const IntPoint* positionsRight_ = nullptr;
  int positionsRightCount_ = 0;
  const IntPoint* positionsLeft_ = nullptr;
  int positionsLeftCount_ = 0;
  JigsawPieceList loose_;
  JigsawPieceList placed_;
  JigsawPiece* dragged_ = nullptr;
  IntPoint last_{};
  int paintingId_ = -1;
  bool won_ = false;
  int winFade_ = 0;
  bool finishShown_ = false;
  ParticleEngine* locked_ = nullptr;
  Rect dragRect_{};
  int pressTime_ = 0;
  bool carry_ = false;
  bool tutorialRound_ = false;
  bool tutorialActive_ = false;
  int glowTime_ = 0;
  int glowAlpha_ = 0;
  JigsawPiece* tutorialPiece_ = nullptr;
  JigsawPiece* wobblePiece_ = nullptr;
  int idleLeft_ = kIdleMs;
  int wobbleOffset_ = 0;
};
