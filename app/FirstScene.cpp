/*
 * Forwards both launch hooks to one scene class, so they cannot disagree.
 */
#include "app/FirstScene.h"

#include "scenes/front/lodingscreen_Landscape_Vellmoor.h"

pd::Scene* createFirstScene() { return lodingscreen_Landscape_Vellmoor::createScene(); }

void preloadFirstScene() { lodingscreen_Landscape_Vellmoor::preloadPictures(); }
