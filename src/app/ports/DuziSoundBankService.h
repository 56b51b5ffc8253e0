#pragma once
// The ring sounds, as far as the controller uses them: rendering a design's sounds ahead of use.

#include "model/DuziThemeKind.h"

namespace vorn {

class DuziSoundBankService {
public:
    virtual ~DuziSoundBankService() = default;
    virtual void warm(DuziThemeKind design) = 0;
};

} // namespace vorn
