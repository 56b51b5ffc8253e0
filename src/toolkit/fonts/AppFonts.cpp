/*
 * Hands out fonts by face name and registers their files on demand. A request becomes a face name,
 * the name a resource file, and the file goes to the registrar, which by default adds it to Qt's
 * font database. The registry remembers the outcome per name and per file under one mutex; where
 * no family came back, the answer describes the system font instead. The free functions at the end
 * forward to one shared registry.
 */
#include "toolkit/fonts/AppFonts.h"

#include "toolkit/fonts/AppFontResources.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

// Resources compiled into a static library are registered by hand.
static void initialiseFontResources()
{
    Q_INIT_RESOURCE(vorn_fonts);
}

namespace vorn {

namespace {

std::optional<std::string> registerWithQt(const std::string& resource)
{
    // The flag is shared by the whole process, so several registries still initialise the
    // resources once, before the first file is looked up.
    static std::once_flag resources;
    std::call_once(resources, initialiseFontResources);
    const QString path = QString::fromStdString(resource);
    if (!QFile::exists(path)) return std::nullopt;
    const int id = QFontDatabase::addApplicationFont(path);
    // Qt answers -1 for a font it could not load.
    if (id < 0) return std::nullopt;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return std::nullopt;
    return families.front().toStdString();
}

} // namespace

int cssWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::ultraLight: return 100;
    case FontWeight::thin: return 200;
    case FontWeight::light: return 300;
    case FontWeight::regular: return 400;
    case FontWeight::medium: return 500;
    case FontWeight::semibold: return 600;
    case FontWeight::bold: return 700;
    case FontWeight::heavy: return 800;
    case FontWeight::black: return 900;
    }
    // Reached only by a value that is none of the enumerators.
    return 400;
}

AppFontRegistry::AppFontRegistry() : registrar_(registerWithQt) {}

AppFontRegistry::AppFontRegistry(Registrar registrar) : registrar_(std::move(registrar)) {}

std::string AppFontRegistry::registerAppFont(const std::string& name)
{
    const std::lock_guard lock(mutex_);
    // The name is marked before the outcome is known, so a name that fails is not tried again.
    if (!attempted_.insert(name).second) return name;
    const auto file = appFontFile(name);
    if (!file) return name;
    // Several names share one file (the size-tuned names): the file is added once.
    auto known = files_.find(file->resource);
    if (known == files_.end()) {
        // Counts attempts, so a file the registrar could not add is included.
        ++registrations_;
        // A failure is stored as an empty entry, which keeps other names of the same file from
        // trying again. The registrar runs with the mutex held and must not call back into this
        // registry.
        known = files_.emplace(file->resource, registrar_ ? registrar_(file->resource) : std::nullopt).first;
    }
    if (known->second) faces_[name] = Face{*known->second, file->weight};
    return name;
}

std::string AppFontRegistry::sansFontName(FontWeight weight, double size)
{
    return registerAppFont(sansFaceName(weight, size));
}

AppFontChoice AppFontRegistry::appFont(FontDesign design, double size, FontWeight weight)
{
    AppFontChoice system{{}, cssWeight(weight), size, false, design == FontDesign::monospaced};
    const auto face = faceNameFor(design, size, weight);
    if (!face) return system;
    // This takes the mutex itself and must finish before the lock below, since the mutex is not
    // recursive.
    registerAppFont(*face);
    const std::lock_guard lock(mutex_);
    const auto found = faces_.find(*face);
    if (found == faces_.end()) return system;
    // The weight is that of the file, not of the request: black asks for 900 but gets the
    // ExtraBold file's 800, and thin gets 400.
    return {found->second.family, found->second.weight, size, true, false};
}

int AppFontRegistry::registrations() const
{
    const std::lock_guard lock(mutex_);
    return registrations_;
}

AppFontRegistry& AppFontRegistry::shared()
{
    static AppFontRegistry registry;
    return registry;
}

std::string registerAppFont(const std::string& name)
{
    return AppFontRegistry::shared().registerAppFont(name);
}

std::string sansFontName(FontWeight weight, double size)
{
    return AppFontRegistry::shared().sansFontName(weight, size);
}

AppFontChoice appFont(FontDesign design, double size, FontWeight weight)
{
    return AppFontRegistry::shared().appFont(design, size, weight);
}

} // namespace vorn
