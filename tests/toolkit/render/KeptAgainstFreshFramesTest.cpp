// Every kept picture, path and measure must give the pixels a frame drawn from scratch gives. This
// draws the gallery's scenes and scripted ring sequences of every design with one long-lived pipeline
// (its trees built by pieces that keep, its frames drawn over the frame before) and, in a child
// process started with VORN_KEEP=nothing, with a pipeline that keeps nothing, so no store is shared;
// the two must agree within one level in every channel, frame by frame.
#include "ImageDifference.h"
#include "SceneRegistry.h"

#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/layer/CacheRegistry.h"
#include "toolkit/render/LayerRenderer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vorn;

namespace {

struct ScriptedFrame {
    std::string name;
    LayerTree tree;
    double scale = 1;
    bool continues = false; // drawn over the frame before (false: a new sequence starts)
    std::string freshName{}; // the fresh frame it must equal (none: its own name)
};

Uuid keptFreshId(std::uint8_t n)
{
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = n;
    bytes[6] = 0x40;
    return Uuid(bytes);
}

// A ring of eight seats (the third opens a fan of three) and the moments a user meets it in.
class KeptFreshRingScript {
public:
    explicit KeptFreshRingScript(DuziThemeKind design) : design_(design)
    {
        auto slot = [](const std::string& title) {
            DuziAction a = DuziAction::empty();
            a.kind = DuziActionKind::app;
            a.title = title;
            a.target = "/usr/bin/" + title;
            return a;
        };
        fan_.id = keptFreshId(2);
        fan_.name = "Tools";
        fan_.layers.push_back({});
        for (const char* title : {"Editor", "Shell", "Viewer"}) fan_.layers[0].slots.push_back(slot(title));
        ring_.id = keptFreshId(1);
        ring_.name = "Main";
        ring_.layers.push_back({});
        for (const char* title : {"Files", "Terminal", "Browser", "Mail", "Music", "Notes", "Photos", "Calendar"})
            ring_.layers[0].slots.push_back(slot(title));
        DuziAction& group = ring_.layers[0].slots[2];
        group.kind = DuziActionKind::group;
        group.groupID = fan_.id;
        group.title = "Tools";
        config_.groups = {ring_, fan_};
        config_.appearance = DuziAppearance::standard(design);
        config_.motion.enabled = true;
    }

    void play(const std::function<void(ScriptedFrame)>& emit)
    {
        emit_ = &emit;
        const std::string d(duziCaseName(design_));
        show(std::nullopt, std::nullopt);
        DuziViewHandlers::appear(*state_);
        for (int i = 0; i < 7; ++i) take(d + "-open-" + std::to_string(i), 0.06, i > 0);
        for (int seat = 0; seat < 8; ++seat) {
            show(DuziSlotIndex{0, seat}, std::nullopt);
            take(d + "-hover-" + std::to_string(seat), 0.05);
        }
        show(DuziSlotIndex{0, 2}, DuziSeatPlacement::expansionFor(context(), 0, 2));
        for (int i = 0; i < 5; ++i) take(d + "-fan-open-" + std::to_string(i), 0.07);
        show(DuziSlotIndex{0, 2}, std::nullopt);
        for (int i = 0; i < 4; ++i) take(d + "-fan-close-" + std::to_string(i), 0.07);
        environment_.colourScheme = DuziColourScheme::light;
        environment_.accentColour = Rgba{0.85, 0.2, 0.45, 1};
        for (int i = 0; i < 2; ++i) take(d + "-scheme-" + std::to_string(i), 0.05);
        scale_ = 2;
        for (int i = 0; i < 2; ++i) take(d + "-scale-" + std::to_string(i), 0.05);
        environment_.backdrop = stripes();
        environment_.lightBackdrop = 0.6;
        for (int i = 0; i < 2; ++i) take(d + "-backdrop-" + std::to_string(i), 0.05);
        emit_ = nullptr;
    }

private:
    DuziViewContext context() { return DuziViewContext::make(*state_->view(), *state_, scheduler_.now()); }

    void show(std::optional<DuziSlotIndex> hovered, std::optional<DuziExpansion> expansion)
    {
        DuziView view = DuziView::live(ring_, config_, hovered);
        view.expansion = std::move(expansion);
        DuziViewHandlers::update(*state_, std::move(view));
    }

    void take(const std::string& name, double step, bool continues = true)
    {
        scheduler_.advance(step);
        environment_.time = scheduler_.now();
        environment_.mediaTime = scheduler_.now();
        (*emit_)({name, DuziViewBody::build(*state_, scheduler_.now(), environment_).tree, scale_, continues});
    }

    static std::shared_ptr<const PixelBuffer> stripes()
    {
        auto buffer = std::make_shared<PixelBuffer>();
        buffer->width = 96;
        buffer->height = 96;
        buffer->bytes.resize(96 * 96 * 4);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                std::uint8_t* p = &buffer->bytes[static_cast<std::size_t>((y * 96 + x) * 4)];
                const bool band = (x + y) / 12 % 2 == 0;
                p[0] = band ? 200 : 40;
                p[1] = band ? 120 : 90;
                p[2] = static_cast<std::uint8_t>(x * 2);
                p[3] = 255;
            }
        return buffer;
    }

    DuziThemeKind design_;
    DuziGroup ring_;
    DuziGroup fan_;
    DuziConfiguration config_;
    FakeScheduler scheduler_{100};
    DuziDesignKit pieces_;
    std::unique_ptr<DuziViewState> state_ = std::make_unique<DuziViewState>(DuziViewServices{scheduler_, pieces_});
    DuziDesignEnvironment environment_{};
    double scale_ = 1;
    const std::function<void(ScriptedFrame)>* emit_ = nullptr;
};

// The hub's scenes are every design in three materials, three paints, at rest and hovered: the hovered
// ones on the diagonal (no material dark, frost light, liquid metal) show each material and each paint
// of each design within the test's few minutes.
bool keptFreshSceneWanted(const std::string& name)
{
    if (name.rfind("hub-", 0) != 0) return true;
    if (name.find("-hovered") == std::string::npos) return false;
    for (const char* pair : {"-none-dark-", "-frost-light-", "-liquid-metal-"})
        if (name.find(pair) != std::string::npos) return true;
    return false;
}

// Every frame drawn, in one order, each made as it is drawn: each gallery scene (twice for the
// long-lived pipeline, the second from what the first kept; once when keeping nothing), then each
// design's ring script. Scenes are drawn at one pixel a point to stay within a few minutes under the
// sanitizers; the scripts change to two pixels a point for every design.
void playKeptFreshFrames(bool keepsNothing, const std::function<void(ScriptedFrame)>& emit)
{
    const SceneRegistry registry = SceneRegistry::standard();
    for (const GalleryScene& scene : registry.all()) {
        if (!keptFreshSceneWanted(scene.name)) continue;
        emit({scene.name, scene.build(scene.time), 1, false});
        if (!keepsNothing) emit({scene.name + "-again", scene.build(scene.time), 1, false, scene.name});
    }
    for (DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                 DuziThemeKind::halo, DuziThemeKind::console, DuziThemeKind::dial, DuziThemeKind::solaris})
        KeptFreshRingScript(design).play(emit);
}

// Draws every frame, each over the one before within a sequence, and hands each to `seen`.
void drawKeptFreshFrames(bool keepsNothing, const std::function<void(const ScriptedFrame&, const QImage&)>& seen)
{
    LayerRenderer renderer;
    FrameDamage kept;
    QImage image;
    playKeptFreshFrames(keepsNothing, [&](ScriptedFrame frame) {
        if (!frame.continues) kept.reset();
        renderer.renderChanged(image, frame.tree, frame.scale, kept);
        seen(frame, image);
    });
}

QString keptFreshFramePath(const QString& folder, const ScriptedFrame& frame)
{
    return QDir(folder).filePath(QString::fromStdString((frame.freshName.empty() ? frame.name : frame.freshName) + ".frame"));
}

// A frame handed from one process to the other as its pixels are, premultiplied: no compression to
// spend time on, and no rounding through straight alpha between the two drawings compared.
struct FrameHeader {
    qint32 width = 0;
    qint32 height = 0;
};

bool writeFrame(const QString& path, const QImage& drawn)
{
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const FrameHeader header{image.width(), image.height()};
    if (file.write(reinterpret_cast<const char*>(&header), sizeof header) != qint64(sizeof header)) return false;
    const qint64 rowBytes = qint64(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        if (file.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) != rowBytes) return false;
    return true;
}

// A null image when the file holds no whole frame.
QImage readFrame(const QString& path)
{
    QFile file(path);
    FrameHeader header;
    if (!file.open(QIODevice::ReadOnly) || file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header) ||
        header.width <= 0 || header.height <= 0)
        return {};
    QImage image(header.width, header.height, QImage::Format_ARGB32_Premultiplied);
    const qint64 rowBytes = qint64(header.width) * 4;
    for (int y = 0; y < image.height(); ++y)
        if (file.read(reinterpret_cast<char*>(image.scanLine(y)), rowBytes) != rowBytes) return {};
    return file.atEnd() ? image : QImage();
}

} // namespace

// Run only as the child of the test below, with VORN_KEEP=nothing and the folder to write into.
TEST(KeptAgainstFreshFrames, DISABLED_DrawFromScratch)
{
    const char* folder = std::getenv("VORN_KEPT_FRESH_FOLDER");
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(CacheRegistry::keepsNothing()) << "started without VORN_KEEP=nothing";
    drawKeptFreshFrames(true, [&](const ScriptedFrame& frame, const QImage& image) {
        // Written whole, then named: the other process reads a frame as soon as its name appears.
        const QString path = keptFreshFramePath(folder, frame);
        ASSERT_TRUE(writeFrame(path + ".part", image)) << frame.name;
        ASSERT_TRUE(QFile::rename(path + ".part", path)) << frame.name;
    });
}

TEST(KeptAgainstFreshFrames, EverySceneAndSequenceDrawsAsFromScratch)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORN_KEEP", "nothing");
    environment.insert("VORN_KEPT_FRESH_FOLDER", folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QFile::symLinkTarget("/proc/self/exe"),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=KeptAgainstFreshFrames.DISABLED_DrawFromScratch"});
    ASSERT_TRUE(child.waitForStarted());

    // The long-lived pipeline draws the same frames here meanwhile and meets the child's one by one.
    int differing = 0;
    std::size_t frames = 0;
    QString lastPath;
    drawKeptFreshFrames(false, [&](const ScriptedFrame& frame, const QImage& image) {
        ++frames;
        const QString path = keptFreshFramePath(folder.path(), frame);
        while (!QFile::exists(path) && child.state() != QProcess::NotRunning) child.waitForFinished(20);
        const QImage fresh = readFrame(path);
        ASSERT_FALSE(fresh.isNull()) << frame.name << ": the fresh process drew no such frame";
        // A frame drawn again meets the fresh frame of its first drawing just before: a fresh frame is
        // let go once the next frame meets another, so the folder holds only the few not yet met.
        if (path != lastPath && !lastPath.isEmpty()) QFile::remove(lastPath);
        lastPath = path;
        const int difference = vorn::test::largestChannelDifference(image, fresh);
        if (difference > 1 && ++differing <= 12) ADD_FAILURE() << frame.name << ": kept and fresh differ by " << difference << " levels";
    });
    ASSERT_TRUE(child.waitForFinished(-1));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);
    EXPECT_EQ(differing, 0) << "of " << frames << " frames";
    EXPECT_GT(frames, 200u);
}
