// vorn-gallery --out DIR [scene...]   renders scenes to DIR/<scene>.png (all scenes when none named)
// vorn-gallery --list                  names the scenes
#include "SceneRegistry.h"
#include "UpdateSectionPictures.h"
#include "toolkit/render/LayerRenderer.h"

#include <QDir>
#include <QApplication>
#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widgets application: some pictures are grabbed from the settings window's widgets.
    QApplication application(argc, argv);

    vorn::SceneRegistry registry = vorn::SceneRegistry::standard();
    vorn::addUpdateSectionScenes(registry);
    std::string out;
    std::vector<std::string> names;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (argument == "--list")
            list = true;
        else if (!argument.empty() && argument[0] == '-') {
            std::fprintf(stderr, "vorn-gallery: unknown option \"%s\"\n", argument.c_str());
            return 2;
        } else
            names.push_back(argument);
    }
    if (list) {
        for (const vorn::GalleryScene& scene : registry.all())
            std::printf("%-28s %s\n", scene.name.c_str(), scene.summary.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: vorn-gallery --out DIR [scene...] | --list\n");
        return 2;
    }
    if (names.empty())
        for (const vorn::GalleryScene& scene : registry.all())
            names.push_back(scene.name);
    if (!QDir().mkpath(QString::fromStdString(out))) {
        std::fprintf(stderr, "vorn-gallery: cannot make the folder \"%s\"\n", out.c_str());
        return 1;
    }

    vorn::LayerRenderer renderer;
    int failures = 0;
    for (const std::string& name : names) {
        const vorn::GalleryScene* scene = registry.find(name);
        if (!scene) {
            std::fprintf(stderr, "vorn-gallery: no scene \"%s\" (see --list)\n", name.c_str());
            ++failures;
            continue;
        }
        const QImage image = renderer.renderImage(scene->build(scene->time), scene->scale);
        const QString path = QDir(QString::fromStdString(out)).filePath(QString::fromStdString(name) + ".png");
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "vorn-gallery: could not write \"%s\"\n", path.toUtf8().constData());
            ++failures;
            continue;
        }
        std::printf("%s\n", path.toUtf8().constData());
    }
    return failures == 0 ? 0 : 1;
}
