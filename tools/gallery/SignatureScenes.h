#pragma once
// The opening signatures on a real ring view: a dark ring of three layers of twelve apps in the design
// that names the signature (sonar, which no design names, on the original design), drawn at any
// signature time t and closing progress c. `signature-<kind>` is a strip of that ring at
// t = 0.1, 0.3, 0.6, 1.0 and 1.7 and closing at c = 0.5. Benchmarks draw the very same ring.

#include "duzi/designs/DuziSignature.h"
#include "toolkit/layer/Layer.h"

#include <memory>

namespace vorn {

class SceneRegistry;

class SignatureRing {
public:
    explicit SignatureRing(DuziSignature kind, double scale = 1);
    ~SignatureRing();
    SignatureRing(const SignatureRing&) = delete;
    SignatureRing& operator=(const SignatureRing&) = delete;

    // The ring's tree with the signature clock at t and closing progress c.
    LayerTree frame(double t, double c = 0);
    // The design that plays the kind here.
    static const char* designName(DuziSignature kind);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

const char* signatureName(DuziSignature kind);
// The strip of six frames, side by side on a dark ground.
LayerTree signatureStrip(DuziSignature kind);
void addSignatureScenes(SceneRegistry& registry);

} // namespace vorn
