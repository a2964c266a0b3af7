/*
 * Compares on every frame whether the settings can be saved with the state last seen, and shows a
 * message only when the two differ.
 */
#include "App/SaveWarning.h"

#include "engine/core/Service.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

void SaveWarning::install() {
    service<SaveWarning>();
}

// Starting from the present state means that a store already failing brings no message here.
SaveWarning::SaveWarning() : warned(settings().cannotSave()) {
    director().scheduleEveryFrame(lifetime, [this](float) { check(); });
}

void SaveWarning::check() {
    if (settings().cannotSave() == warned) return;
    warned = !warned;
    MessageBox::show(warned ? kCannotSaveText : kSavedAgainText, kTitle);
}
