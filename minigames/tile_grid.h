#pragma once
// TileGrid: the state and rules of the 7 by 12 tile board shared by match-three and similar
// objects, apart from any drawing: the round's shape, the wood, the pieces and their falls, the
// column timers, the geometry of cells on screen and the board's record in the level save.
// The board layer (TileGridBoard) owns one and turns what it reports into particles, sounds,
// pop-ups and score; tests drive it directly.
#include <cstdint>

#include "engine/base/rect.h"
#include "minigames/tile_round_layouts.h"

class SaveArchive;

// What the rules ask of the screen. Every call has a default that does nothing, so a test or a
// saving copy listens only to what it needs.
class TileGridListener {
 public:
  virtual ~TileGridListener() = default;
  // paused: the sound starts paused, behind a hint pop-up just pushed.
  virtual void OnTileSound(int soundId, bool paused) {}
  // points scored at (x, y), flying to the score or not.
  virtual void OnTileScore(int x, int y, int points, bool fly) {}
  // The rising number shown at count positions (at most 20).
  virtual void OnTileScorePopup(int number, const IntPoint* positions, int count) {}
  // The wood changed: the composed tile image is out of date.
  virtual void OnTileWoodChanged() {}
  // Wood-break particles. Engines: 0 PARTICLE_EXPLODE_TILE, 1 PARTICLE_EXPLODE_TILE_2,
  // 2 PARTICLE_EXPLODE_TILE_3. Explode moves a whole engine and restarts it; emitters moves the
  // emitters of a bit mask; restart starts an engine whose emitters were placed.
  virtual void OnTileExplode(int engine, IntPoint at) {}
  virtual void OnTileEmitters(int engine, unsigned emitterMask, IntPoint at) {}
  virtual void OnTileRestartEngine(int engine) {}
  // Match-three's bonus arrows: all of a bonus start at a point; the engines of one direction
  // stop when its arrow has flown.
  virtual void OnTileArrowsStart(IntPoint at, bool fourWay) {}
  virtual void OnTileArrowEnginesStop(bool horizontal) {}
  // Similar objects: strike number n (from 1) was used.
  virtual void OnTileStrike(int n) {}
  virtual void OnTileMissedClick(int row, int column) {}
  // The pieces of a fresh round or a resume have all landed for the first time.
  virtual void OnTileIntroDone() {}
  // The last wood broke.
  virtual void OnTileRoundWon() {}
  // The won board settled: the painting may be revealed.
  virtual void OnTileRevealDue() {}
  // The board cannot go on (no move, no strike left).
  virtual void OnTileRoundLost() {}
  // Offers a first-time hint pop-up; true when it was shown.
  virtual bool OnTileHint(int bit, const char* layoutPath, int row) { return false; }
};

class TileGrid {
 public:
  // A cell's fall value once it has landed.
  static constexpr int kSettled = 65535;
  static constexpr int kColumnTimerMs = 300;
  static constexpr int kMaxPopupPositions = 20;

  explicit TileGrid(int kind);
  virtual ~TileGrid() = default;
  TileGrid(const TileGrid&) = default;
  TileGrid& operator=(const TileGrid&) = default;

  void SetListener(TileGridListener* listener) { listener_ = listener; }
  TileGridListener* GetListener() const { return listener_; }

  // The board rectangle on screen (RECT_TILEGRID_DIMENSIONS): cell size = width / 12, height / 7.
  void SetGeometry(const Rect& board);
  // The round's shape; false (and the grid left empty) for a round outside the tables.
  bool SetRound(int round);
  // A shape of one's own, 84 cell codes (tests, and the tables' own loading).
  void SetLayout(const int32_t* codes) { layout_ = codes; }

  // Starts a round on the shape: the cells and their wood from the layout (a resume keeps the
  // wood and pieces just read from a save), a fresh fill, the falls that drop the pieces in, the
  // half-cell shifts, then ResetRound. False when no shape is set.
  bool StartLevel(bool resume);

  // After the screen's fade-in: the pieces start falling in.
  virtual void StartIntro() { busy_ = true; }

  // Cell geometry. CellAt: the present cell under a point of the board's layer.
  bool CellAt(int x, int y, int* row, int* column) const;
  IntPoint CellPosition(int row, int column) const;
  IntPoint CellCentre(int row, int column) const;
  // The fall offset drawn: a piece overshoots by up to 15 pixels and springs back.
  int DrawnFall(int row, int column) const;

  void StartColumnTimer(int column);
  bool IsColumnBusy(int column) const;
  bool AnyColumnTimer() const;
  bool HasAdjacentPair() const;

  // One frame of the column timers and the falls; calls OnColumnSettled and, when everything
  // has come to rest, OnBoardSettled while playing.
  void Tick(int deltaMs);

  // The board's record of the level save: for each cell row-major its wood-broken flag (Bool)
  // and piece (Int16), then SerializeExtra. Writing saves the board as it is once the move under
  // way is finished, so a resumed move is never scored twice. Reading takes nothing unless every
  // value fits the round's shape; false then.
  bool Serialize(SaveArchive& archive);

  // The rules of a kind.
  virtual int RandomPiece() = 0;
  virtual void OnCellClick(int row, int column) = 0;
  virtual void OnColumnSettled(int column) = 0;
  virtual bool IsCellPlayable(int row, int column) const = 0;
  virtual void ResetRound(bool resume) {}
  virtual void OnBoardSettled() {}
  // Finishes a move in progress at once (the saving copy's way to a state at rest).
  virtual void FinishMove() {}
  // The kind's fields after the cells: writing, and reading them back, checked against the
  // pieces just read; a kind takes its fields only when they fit.
  virtual void WriteExtra(SaveArchive& archive) {}
  virtual bool ReadExtra(SaveArchive& archive, const int* pieces) { return true; }
  // Reading checks ReadPastEnd itself.
  // Whether the 84 pieces read from a save fit this board and its shape.
  virtual bool ArePiecesValid(const int* pieces) const = 0;
  // A copy of the same kind, for saving the finished move without touching the live board.
  virtual TileGrid* Clone() const = 0;

  // The idle wobble's cell: the first wood cell that is playable, else the first wood cell;
  // false when no wood is left.
  bool FindIdleHintCell(int* row, int* column) const;

  static int Index(int row, int column) { return row * kTileColumns + column; }
  static bool InGrid(int row, int column) {
    return row >= 0 && row < kTileRows && column >= 0 && column < kTileColumns;
  }
  bool IsPresent(int row, int column) const {
    return InGrid(row, column) && present_[Index(row, column)];
  }
  bool IsWoodBroken(int row, int column) const {
    return InGrid(row, column) && woodBroken_[Index(row, column)] != 0;
  }
  // Outside the grid: no piece, and settled.
  int GetPiece(int row, int column) const {
    return InGrid(row, column) ? piece_[Index(row, column)] : -1;
  }
  void SetPiece(int row, int column, int piece) {
    if (InGrid(row, column)) piece_[Index(row, column)] = piece;
  }
  int GetFall(int row, int column) const {
    return InGrid(row, column) ? fall_[Index(row, column)] : kSettled;
  }
  void SetFall(int row, int column, int fall) {
    if (InGrid(row, column)) fall_[Index(row, column)] = fall;
  }
  int GetColumnTimer(int column) const { return columnTimers_[column]; }

  int GetKind() const { return kind_; }
  int GetRound() const { return round_; }
  int GetCellCount() const { return cells_; }
  int GetWoodCellCount() const { return woodCells_; }
  int GetWoodLeft() const { return woodLeft_; }
  int GetCellWidth() const { return cellWidth_; }
  int GetCellHeight() const { return cellHeight_; }
  const Rect& GetBoardRect() const { return board_; }
  bool IsShiftX() const { return shiftX_; }
  bool IsShiftY() const { return shiftY_; }
  bool IsPlaying() const { return playing_; }
  void SetPlaying(bool on) { playing_ = on; }
  bool IsBusy() const { return busy_; }
  bool IsIntroDone() const { return introDone_; }
  void SetPieceOffset(int x, int y) { pieceOffset_ = {x, y}; }
  void SetPieceSize(int width, int height) { pieceWidth_ = width, pieceHeight_ = height; }
  // The match-three fill gives up on random boards after this many fills.
  static constexpr int kMaxFills = 64;
  int GetLastFillCount() const { return lastFillCount_; }

 protected:
  // Breaks one cell's wood; the caller says what else happens. True when it was unbroken.
  bool BreakWoodCell(int row, int column);
  void SetBusy() { busy_ = true; }
  void Sound(int id, bool paused = false) const {
    if (listener_) listener_->OnTileSound(id, paused);
  }
  bool Hint(int bit, const char* layoutPath, int row) const {
    return listener_ && listener_->OnTileHint(bit, layoutPath, row);
  }
  // Fills every present cell with a random piece; match-three keeps at least one pair.
  void FillFresh();

  int kind_;
  int round_ = 0;
  const int32_t* layout_ = nullptr;
  Rect board_{};
  IntPoint pieceOffset_{};
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int pieceWidth_ = 0;
  int pieceHeight_ = 0;
  uint8_t present_[kTileCells] = {};
  uint8_t woodBroken_[kTileCells] = {};
  int piece_[kTileCells];
  int fall_[kTileCells];
  int cells_ = 0;
  int woodCells_ = 0;
  int woodLeft_ = 0;
  bool playing_ = false;
  bool busy_ = false;
  bool shiftX_ = true;
  bool shiftY_ = true;
  bool introDone_ = false;
  int columnTimers_[kTileColumns] = {};
  int lastFillCount_ = 0;
  TileGridListener* listener_ = nullptr;
};
