#pragma once
// Values that only mean something together (crystals spent and the skin they bought, a purchase's
// payouts and the note that it was paid) are committed together: every Prefs setter called while one of
// these lives lands in one commit when the outermost one ends, so a kill keeps all of them or none.
// Nested ones join the outermost. Reads inside see the values already set.
#include "platform/storage/Prefs.h"

class PrefsTransaction {
  public:
    explicit PrefsTransaction(Prefs& prefs) : prefs_(prefs) { prefs_.BeginTransaction(); }
    ~PrefsTransaction() { prefs_.EndTransaction(); }
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

  private:
    Prefs& prefs_;
};
