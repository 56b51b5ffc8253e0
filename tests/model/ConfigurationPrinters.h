#pragma once
// How GoogleTest shows the configuration records in a failed expectation: as their JSON, instead of
// a dump of their bytes.

#include "model/DuziAnimation.h"
#include "model/DuziAppearance.h"
#include "model/DuziConfiguration.h"
#include "model/DuziDesignTuning.h"
#include "model/DuziGroup.h"
#include "model/DuziLayer.h"
#include "model/DuziMotionSettings.h"
#include "model/json/DuziAnimationJson.h"
#include "model/json/DuziAppearanceJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziDesignTuningJson.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziLayerJson.h"
#include "model/json/DuziMotionSettingsJson.h"

#include <ostream>

namespace vorn {

namespace printing {
inline void printJson(const Json& json, std::ostream* out)
{
    // Replace rather than throw on text that is not UTF-8: the printout is for reading.
    *out << json.dump(-1, ' ', false, Json::error_handler_t::replace);
}
} // namespace printing

inline void PrintTo(const DuziAppearance& value, std::ostream* out) { printing::printJson(toJson(value), out); }
inline void PrintTo(const DuziAnimation& value, std::ostream* out) { printing::printJson(toJson(value), out); }
inline void PrintTo(const DuziDesignTuning& value, std::ostream* out) { printing::printJson(toJson(value), out); }
inline void PrintTo(const DuziMotionSettings& value, std::ostream* out) { printing::printJson(toJson(value), out); }
inline void PrintTo(const DuziLayer& value, std::ostream* out) { printing::printJson(toJson(value), out); }
inline void PrintTo(const DuziGroup& value, std::ostream* out) { printing::printJson(toJson(value), out); }
inline void PrintTo(const DuziConfiguration& value, std::ostream* out) { printing::printJson(toJson(value), out); }

} // namespace vorn
