#pragma once
// The demo's screens, one table entry each: the command-line word that opens it, its title and
// the function that adds its layers to a fresh DemoDialog. A new screen is one such function
// (declared here, defined in its own file) and one entry in the table of demo_screens.cpp.
class Dialog;
class DemoDialog;

struct DemoScreen {
  const char* name;
  const char* title;
  void (*build)(DemoDialog* dialog);
};

void BuildImagesScreen(DemoDialog* dialog);
void BuildWidgetsScreen(DemoDialog* dialog);
void BuildTextScreen(DemoDialog* dialog);
void BuildEffectsScreen(DemoDialog* dialog);
void BuildSoundScreen(DemoDialog* dialog);

int DemoScreenCount();
const DemoScreen& DemoScreenAt(int index);
// Null for a word that names no screen (compared without regard to case).
const DemoScreen* FindDemoScreen(const char* name);
// The screen step places after this one in the table, wrapping around.
const DemoScreen* StepDemoScreen(const DemoScreen* screen, int step);
// A dialog of that screen, ready to be pushed or switched to.
Dialog* CreateDemoDialog(const DemoScreen* screen);
