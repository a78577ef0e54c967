/*
 * Installs the accessible glyphs, then registers a factory that builds a TFRefereeScouting
 * whenever the RefereeScouting screen kind is requested.
 */
#include "referee/RefereeScreens.h"

#include "referee/TFRefereeScouting.h"
#include "referee/TGlyph.h"

void RegisterRefereeScreens(TScreenRegistry& screens) {
  InstallAccessibleGlyphs();
  screens.Register(TScreenKind::RefereeScouting, [](TScreenHost& host, QWidget* parent) -> TScreen* {
    return new TFRefereeScouting(host, parent);
  });
}
