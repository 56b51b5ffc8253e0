#include "SignatureScenes.h"

#include "SceneRegistry.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewState.h"

#include <string>

#undef slots

namespace vorn {

namespace {

DuziThemeKind designOf(DuziSignature kind)
{
    switch (kind) {
    case DuziSignature::trace: return DuziThemeKind::chrome;
    case DuziSignature::boot: return DuziThemeKind::console;
    case DuziSignature::glint: return DuziThemeKind::ceramic;
    default: return DuziThemeKind::original;
    }
}

// The designs' kit playing another signature than the design's own: every signature piece the view
// asks for is given `kind`, and the sonar reveal is switched on. Only the gallery needs it, to show
// the one effect no design names on a real ring.
class RetunedKit final : public DuziDesignPieces {
public:
    explicit RetunedKit(DuziSignature kind) : kind_(kind) {}

    DuziPaint paint(DuziThemeKind design, DuziPaintVariant variant) const override { return kit_.paint(design, variant); }
    Path path(const DuziDesignShape& shape, Box rect) const override
    {
        if (const auto* annulus = std::get_if<DuziAnnulusShape>(&shape)) {
            DuziAnnulusShape retuned = *annulus;
            retuned.kind = static_cast<int>(kind_);
            return kit_.path(retuned, rect);
        }
        return kit_.path(shape, rect);
    }
    DuziDesignDrawing draw(const DuziDesignView& view, const DuziDesignFrame& frame) override
    {
        DuziDesignView retuned = view;
        if (auto* overlay = std::get_if<DuziSignatureOverlay>(&retuned)) overlay->kind = kind_;
        return kit_.draw(retuned, frame);
    }
    DuziDesignDrawing apply(const DuziDesignModifier& modifier, DuziDesignDrawing content, const DuziDesignFrame& frame) override
    {
        DuziDesignModifier retuned = modifier;
        std::visit(
            [this](auto& m) {
                if constexpr (requires { m.kind = kind_; }) m.kind = kind_;
            },
            retuned);
        if (auto* reveal = std::get_if<DuziSonarReveal>(&retuned)) reveal->active = kind_ == DuziSignature::sonar;
        return kit_.apply(retuned, std::move(content), frame);
    }

private:
    DuziSignature kind_;
    DuziDesignKit kit_;
};

DuziGroup threeLayers()
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Main";
    const char* titles[] = {"Files", "Terminal", "Browser", "Mail", "Music", "Notes", "Photos", "Calendar",
                            "Maps", "Clock", "Chat", "Code", "Books", "Games"};
    int n = 0;
    for (int layerIndex = 0; layerIndex < 3; ++layerIndex) {
        DuziLayer layer;
        for (int i = 0; i < 12; ++i) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = titles[n++ % 14];
            layer.slots.push_back(slot);
        }
        group.layers.push_back(layer);
    }
    return group;
}

} // namespace

struct SignatureRing::Parts {
    FakeScheduler scheduler{100};
    std::unique_ptr<DuziDesignPieces> pieces;
    std::unique_ptr<DuziViewState> state;
};

SignatureRing::SignatureRing(DuziSignature kind, double scale) : parts_(std::make_unique<Parts>())
{
    const DuziThemeKind design = designOf(kind);
    if (kind == DuziSignature::sonar) parts_->pieces = std::make_unique<RetunedKit>(kind);
    else parts_->pieces = std::make_unique<DuziDesignKit>();
    parts_->state = std::make_unique<DuziViewState>(DuziViewServices{parts_->scheduler, *parts_->pieces});
    DuziViewState& state = *parts_->state;
    state.setColourScheme(DuziColourScheme::dark);
    const DuziGroup group = threeLayers();
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(design);
    config.appearance.palette = DuziPalette::dark;
    config.scale = scale;
    DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
    DuziViewBody::build(state, parts_->scheduler.now());
    DuziViewHandlers::appear(state);
    // Let the arrival and the ring's own clock run out; each frame then sets the clock itself.
    for (int i = 0; i < 150; ++i) {
        parts_->scheduler.advance(1.0 / 60);
        DuziViewBody::build(state, parts_->scheduler.now());
    }
}

SignatureRing::~SignatureRing() = default;

LayerTree SignatureRing::frame(double t, double c)
{
    DuziViewState& state = *parts_->state;
    const double now = parts_->scheduler.now();
    state.sigT.set(t, now, Transaction::immediate());
    state.sigC.set(c, now, Transaction::immediate());
    return DuziViewBody::build(state, now).tree;
}

const char* SignatureRing::designName(DuziSignature kind)
{
    switch (designOf(kind)) {
    case DuziThemeKind::chrome: return "chrome";
    case DuziThemeKind::console: return "console";
    case DuziThemeKind::ceramic: return "ceramic";
    default: return "original";
    }
}

const char* signatureName(DuziSignature kind)
{
    switch (kind) {
    case DuziSignature::awaken: return "awaken";
    case DuziSignature::sonar: return "sonar";
    case DuziSignature::trace: return "trace";
    case DuziSignature::boot: return "boot";
    case DuziSignature::glint: return "glint";
    case DuziSignature::none: break;
    }
    return "none";
}

LayerTree signatureStrip(DuziSignature kind)
{
    SignatureRing ring(kind);
    const struct {
        double t, c;
    } moments[] = {{0.1, 0}, {0.3, 0}, {0.6, 0}, {1.0, 0}, {1.7, 0}, {1.7, 0.5}};
    LayerTree strip;
    double x = 0;
    for (const auto& m : moments) {
        LayerTree frame = ring.frame(m.t, m.c);
        GroupLayer placed;
        placed.transform = AffineTransform::translation(x, 0);
        placed.children.push_back(ShapeLayer{Path::rect({0, 0, frame.size.x, frame.size.y}), Fill(Rgba{0.13, 0.15, 0.19, 1}), std::nullopt});
        for (Layer& layer : frame.layers) placed.children.push_back(std::move(layer));
        strip.layers.push_back(std::move(placed));
        x += frame.size.x;
        strip.size = {x, std::max(strip.size.y, frame.size.y)};
    }
    return strip;
}

void addSignatureScenes(SceneRegistry& registry)
{
    for (const DuziSignature kind :
         {DuziSignature::awaken, DuziSignature::sonar, DuziSignature::trace, DuziSignature::boot, DuziSignature::glint}) {
        GalleryScene scene;
        scene.name = std::string("signature-") + signatureName(kind);
        scene.summary = std::string("The ") + signatureName(kind) + " opening on a three-layer " + SignatureRing::designName(kind) +
                        " ring at t = 0.1, 0.3, 0.6, 1.0, 1.7 and closing at c = 0.5";
        scene.scale = 1;
        scene.build = [kind](double) { return signatureStrip(kind); };
        registry.add(std::move(scene));
    }
}

} // namespace vorn
