#include "icons/DuziIconTrace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vorn::icon_trace {

namespace {

float smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float ramp(float v, float lo, float hi) { return smooth((v - lo) / (hi - lo)); }

struct Separation {
    std::vector<float> mask;
    std::vector<float> distance;
    std::vector<bool> interior;
    int interiorCount = 0;
    bool plate = false;
};

std::optional<Separation> separateInk(const std::vector<float>& alpha, int n, int size, const std::vector<float>& L,
                                      const std::vector<float>& A, const std::vector<float>& B)
{
    // 1. Distance to transparency, chamfer 1 / √2; the outside of the image counts as transparent.
    std::vector<float> dist(n);
    for (int i = 0; i < n; ++i) dist[i] = alpha[i] > 0.5f ? 1000000.0f : 0.0f;
    const auto edge = [&](int row, int col) { return row == 0 || col == 0 || row == size - 1 || col == size - 1; };
    const float diagonal = 1.4142f;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            float& d = dist[row * size + col];
            if (!(d > 0)) continue;
            if (edge(row, col)) d = std::min(d, 1.0f);
            if (col > 0) d = std::min(d, dist[row * size + col - 1] + 1);
            if (row > 0) {
                d = std::min(d, dist[(row - 1) * size + col] + 1);
                if (col > 0) d = std::min(d, dist[(row - 1) * size + col - 1] + diagonal);
                if (col < size - 1) d = std::min(d, dist[(row - 1) * size + col + 1] + diagonal);
            }
        }
    for (int row = size - 1; row >= 0; --row)
        for (int col = size - 1; col >= 0; --col) {
            float& d = dist[row * size + col];
            if (!(d > 0)) continue;
            if (edge(row, col)) d = std::min(d, 1.0f);
            if (col < size - 1) d = std::min(d, dist[row * size + col + 1] + 1);
            if (row < size - 1) {
                d = std::min(d, dist[(row + 1) * size + col] + 1);
                if (col < size - 1) d = std::min(d, dist[(row + 1) * size + col + 1] + diagonal);
                if (col > 0) d = std::min(d, dist[(row + 1) * size + col - 1] + diagonal);
            }
        }
    // 2. Interior and the band along the plate's rim.
    Separation out;
    out.interior.assign(n, false);
    std::vector<int> band;
    for (int i = 0; i < n; ++i) {
        if (dist[i] >= 0.035f * size) {
            out.interior[i] = true;
            ++out.interiorCount;
            if (dist[i] <= 0.075f * size) band.push_back(i);
        }
    }
    if (out.interiorCount <= n / 20) return std::nullopt;
    // 3.–4. The plate's colour as a quadric surface per channel, robustly fitted on the band.
    int opaque = 0;
    for (int i = 0; i < n; ++i) opaque += alpha[i] > 0.5f;
    float coefficients[3][6] = {};
    const std::vector<float>* channels[3] = {&L, &A, &B};
    const auto basis = [&](int i, double phi[6]) {
        const double x = 2.0 * (i % size) / (size - 1) - 1;
        const double y = 2.0 * (i / size) / (size - 1) - 1;
        phi[0] = 1, phi[1] = x, phi[2] = y, phi[3] = x * x, phi[4] = x * y, phi[5] = y * y;
    };
    const auto surface = [&](int channel, int i) {
        double phi[6];
        basis(i, phi);
        float v = 0;
        for (int k = 0; k < 6; ++k) v += coefficients[channel][k] * static_cast<float>(phi[k]);
        return v;
    };
    const auto residual = [&](int i) {
        const float dl = L[i] - surface(0, i), da = A[i] - surface(1, i), db = B[i] - surface(2, i);
        return std::sqrt(dl * dl + da * da + db * db);
    };
    if (band.size() >= 61) {
        std::vector<double> weight(band.size(), 1.0);
        for (int iteration = 0; iteration < 4; ++iteration) {
            for (int channel = 0; channel < 3; ++channel) {
                std::vector<std::vector<double>> m(6, std::vector<double>(6, 0.0));
                std::vector<double> v(6, 0.0);
                for (std::size_t j = 0; j < band.size(); ++j) {
                    double phi[6];
                    basis(band[j], phi);
                    const double value = (*channels[channel])[band[j]];
                    for (int r = 0; r < 6; ++r) {
                        for (int c = 0; c < 6; ++c) m[r][c] += weight[j] * phi[r] * phi[c];
                        v[r] += weight[j] * phi[r] * value;
                    }
                }
                for (int d = 0; d < 6; ++d) m[d][d] += 1e-6;
                if (const auto solution = solveLinearSystem(std::move(m), std::move(v)))
                    for (int k = 0; k < 6; ++k) coefficients[channel][k] = static_cast<float>((*solution)[k]);
            }
            for (std::size_t j = 0; j < band.size(); ++j) {
                const double r = residual(band[j]);
                weight[j] = 1.0 / (1.0 + (r / 6) * (r / 6));
            }
        }
    }
    // 5. A plate: a large, filled opaque shape.
    int minRow = size, maxRow = -1, minCol = size, maxCol = -1;
    for (int i = 0; i < n; ++i)
        if (alpha[i] > 0.5f) {
            minRow = std::min(minRow, i / size), maxRow = std::max(maxRow, i / size);
            minCol = std::min(minCol, i % size), maxCol = std::max(maxCol, i % size);
        }
    const long boxArea = maxRow >= 0 ? long(maxRow - minRow + 1) * (maxCol - minCol + 1) : 0;
    out.plate = opaque > 0.12f * n && float(opaque) / float(std::max(boxArea, 1L)) > 0.86f;
    out.mask.assign(n, 0.0f);
    out.distance.assign(n, 0.0f);
    if (out.plate) {
        std::vector<int> histogram(200, 0);
        for (int i = 0; i < n; ++i)
            if (out.interior[i]) {
                out.distance[i] = residual(i);
                ++histogram[std::min(static_cast<int>(2 * out.distance[i]), 199)];
            }
        float threshold = otsuThreshold(histogram) * 0.5f;
        threshold = threshold < 9 ? 9 : std::min(threshold, 46.0f);
        for (int i = 0; i < n; ++i)
            if (out.interior[i]) out.mask[i] = ramp(out.distance[i], threshold - 2.5f, threshold + 2.5f) * alpha[i];
    } else {
        for (int i = 0; i < n; ++i) out.mask[i] = ramp(alpha[i], 0.35f, 0.65f);
    }
    return out;
}

int above(const std::vector<float>& plane, float limit)
{
    return static_cast<int>(std::count_if(plane.begin(), plane.end(), [&](float v) { return v > limit; }));
}

// The 4-connected components of the selected pixels, in raster order of their first pixel.
std::vector<std::vector<int>> components(const std::vector<bool>& selected, int size)
{
    const int n = size * size;
    std::vector<bool> seen(n, false);
    std::vector<std::vector<int>> result;
    std::vector<int> stack;
    for (int start = 0; start < n; ++start) {
        if (!selected[start] || seen[start]) continue;
        std::vector<int> pixels;
        stack.push_back(start);
        seen[start] = true;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            pixels.push_back(i);
            const int row = i / size, col = i % size;
            const int next[4] = {col > 0 ? i - 1 : -1, col < size - 1 ? i + 1 : -1, row > 0 ? i - size : -1,
                                 row < size - 1 ? i + size : -1};
            for (const int j : next)
                if (j >= 0 && selected[j] && !seen[j]) {
                    seen[j] = true;
                    stack.push_back(j);
                }
        }
        result.push_back(std::move(pixels));
    }
    return result;
}

} // namespace

Lab labFromRGB(float r, float g, float b)
{
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    r = linear(r), g = linear(g), b = linear(b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float otsuThreshold(const std::vector<int>& histogram)
{
    double total = 0, moment = 0;
    for (std::size_t i = 0; i < histogram.size(); ++i) total += histogram[i], moment += double(i) * histogram[i];
    if (histogram.empty() || total < 1) return 20;
    double w0 = 0, m0 = 0, best = 0;
    std::size_t bestBin = 20;
    for (std::size_t j = 0; j < histogram.size(); ++j) {
        w0 += histogram[j];
        m0 += double(j) * histogram[j];
        if (w0 == 0) continue;
        if (total - w0 == 0) break;
        const double between = w0 * (total - w0) * std::pow(m0 / w0 - (moment - m0) / (total - w0), 2);
        if (between > best) best = between, bestBin = j;
    }
    return static_cast<float>(bestBin);
}

std::optional<std::vector<double>> solveLinearSystem(std::vector<std::vector<double>> m, std::vector<double> v)
{
    const std::size_t n = v.size();
    if (m.size() != n) return std::nullopt;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c])) pivot = r;
        if (!(std::abs(m[pivot][c]) > 1e-12)) return std::nullopt;
        std::swap(m[c], m[pivot]);
        std::swap(v[c], v[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double factor = m[r][c] / m[c][c];
            for (std::size_t k = c; k < n; ++k) m[r][k] -= factor * m[c][k];
            v[r] -= factor * v[c];
        }
    }
    std::vector<double> x(n, 0.0);
    for (std::size_t i = n; i-- > 0;) {
        double sum = v[i];
        for (std::size_t k = i + 1; k < n; ++k) sum -= m[i][k] * x[k];
        x[i] = sum / m[i][i];
    }
    return x;
}

std::vector<float> gaussianBlur(const std::vector<float>& plane, int size, float sigma)
{
    const int radius = std::max(static_cast<int>(std::ceil(3 * sigma)), 1);
    std::vector<float> weights(2 * radius + 1);
    float sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += weights[k + radius] = std::exp(-float(k * k) / (2 * sigma * sigma));
    for (float& w : weights) w /= sum;
    // Rows through a padded copy (edges repeated), then columns as weighted sums of whole rows: no
    // index clamping in the inner loops, and both passes walk memory in order.
    std::vector<float> across(plane.size()), result(plane.size(), 0.0f), padded(static_cast<std::size_t>(size + 2 * radius));
    for (int row = 0; row < size; ++row) {
        const float* in = &plane[static_cast<std::size_t>(row) * size];
        for (int i = 0; i < size + 2 * radius; ++i) padded[i] = in[std::clamp(i - radius, 0, size - 1)];
        float* out = &across[static_cast<std::size_t>(row) * size];
        for (int col = 0; col < size; ++col) {
            float value = 0;
            for (int k = 0; k <= 2 * radius; ++k) value += weights[k] * padded[col + k];
            out[col] = value;
        }
    }
    for (int row = 0; row < size; ++row) {
        float* out = &result[static_cast<std::size_t>(row) * size];
        for (int k = -radius; k <= radius; ++k) {
            const float w = weights[k + radius];
            const float* in = &across[static_cast<std::size_t>(std::clamp(row + k, 0, size - 1)) * size];
            for (int col = 0; col < size; ++col) out[col] += w * in[col];
        }
    }
    return result;
}

int countComponents(const std::vector<float>& mask, int size)
{
    std::vector<bool> selected(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i) selected[i] = mask[i] > 0.5f;
    return static_cast<int>(components(selected, size).size());
}

void filterComponents(std::vector<float>& mask, int size, bool keepOn, int minArea, const std::vector<float>* distance,
                      int minKeepArea, float relative, float contrast)
{
    std::vector<bool> selected(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i) selected[i] = keepOn ? mask[i] > 0.5f : mask[i] <= 0.5f;
    const auto found = components(selected, size);
    std::size_t biggest = 0;
    for (const auto& c : found) biggest = std::max(biggest, c.size());
    for (const auto& c : found) {
        if (!keepOn) {
            const bool border = std::any_of(c.begin(), c.end(), [&](int i) {
                const int row = i / size, col = i % size;
                return row == 0 || col == 0 || row == size - 1 || col == size - 1;
            });
            if (border) continue;
        }
        const int area = static_cast<int>(c.size());
        const bool small = area < minArea || relative * float(biggest) > float(area);
        if (!small) continue;
        if (keepOn && distance && area >= minKeepArea) {
            float mean = 0;
            for (const int i : c) mean += (*distance)[i];
            if (mean / float(area) >= contrast) continue;
        }
        for (const int i : c) mask[i] = keepOn ? 0.0f : 1.0f;
    }
}

std::optional<DuziTracedMark> traceIconMark(const std::vector<std::uint8_t>& pixels, int size)
{
    // 1. Refusals.
    if (size < 32 || size > 4096) return std::nullopt;
    const int n = size * size;
    if (pixels.size() != static_cast<std::size_t>(n) * 4) return std::nullopt;
    // 2. Planes.
    std::vector<float> alpha(n), red(n), green(n), blue(n), L(n), A(n), B(n);
    for (int i = 0; i < n; ++i) {
        alpha[i] = pixels[4 * i + 3] / 255.0f;
        if (alpha[i] > 0.004f) {
            red[i] = std::min(pixels[4 * i] / 255.0f / alpha[i], 1.0f);
            green[i] = std::min(pixels[4 * i + 1] / 255.0f / alpha[i], 1.0f);
            blue[i] = std::min(pixels[4 * i + 2] / 255.0f / alpha[i], 1.0f);
            const Lab lab = labFromRGB(red[i], green[i], blue[i]);
            L[i] = lab.l, A[i] = lab.a, B[i] = lab.b;
        }
    }
    // 3. Ink.
    auto separation = separateInk(alpha, n, size, L, A, B);
    if (!separation) return std::nullopt;
    // 4. An inner plate: the ink covers most of the interior, so look inside it once more.
    const int k = above(separation->mask, 0.5f);
    if (separation->plate && separation->interiorCount / 2.0 < k) {
        std::vector<float> inner(n);
        for (int i = 0; i < n; ++i) inner[i] = separation->mask[i] > 0.5f ? 1.0f : 0.0f;
        if (auto second = separateInk(inner, n, size, L, A, B)) {
            const int k2 = above(second->mask, 0.5f);
            const float base = float(std::max(k, 1));
            if (k2 > 0.12f * base && k2 < 0.75f * base) {
                second->plate = true;
                separation = std::move(second);
            }
        }
    }
    std::vector<float>& M = separation->mask;
    const std::vector<float>& E = separation->distance;
    const int IC = separation->interiorCount;
    const bool plate = separation->plate;
    // 5.
    if (above(M, 0.5f) == 0) return std::nullopt;
    // 6. Cleaning.
    filterComponents(M, size, true, std::max(int(0.004 * IC), 8), &E, std::max(int(0.0005 * IC), 14), 0.04f, 34);
    filterComponents(M, size, false, std::max(int(0.0025 * IC), 6), nullptr, 0, 0, 0);
    M = gaussianBlur(M, size, 1.3f);
    for (float& v : M) v = ramp(v, 0.4f, 0.6f);
    if (plate)
        for (int i = 0; i < n; ++i)
            if (!separation->interior[i]) M[i] = 0;
    // 7. Ink tone from the distance to the plate.
    std::vector<float> T(n, 1.0f);
    if (plate) {
        std::vector<float> values;
        for (int i = 0; i < n; ++i)
            if (M[i] > 0.9f) values.push_back(E[i]);
        if (values.size() >= 51) {
            std::sort(values.begin(), values.end());
            const float p = values[static_cast<std::size_t>(float(values.size() - 1) * 0.9f)];
            const float m90 = std::max(p, 12.0f);
            std::vector<float> S(n);
            for (int i = 0; i < n; ++i) S[i] = M[i] > 0.5f ? E[i] : m90;
            const std::vector<float> V = gaussianBlur(S, size, 1.6f);
            for (int i = 0; i < n; ++i)
                T[i] = 0.4f + 0.3f * ramp(V[i] / m90, 0.16f, 0.30f) + 0.3f * ramp(V[i] / m90, 0.52f, 0.66f);
        }
    }
    // 8.
    std::vector<float> H(n);
    for (int i = 0; i < n; ++i) H[i] = M[i] * T[i];
    // 9. Inner details: spots of the other lightness inside the ink are cut out of the shading.
    if (plate) {
        double inkSum = 0, plateSum = 0;
        int inkCount = 0, plateCount = 0;
        for (int i = 0; i < n; ++i) {
            if (!separation->interior[i]) continue;
            if (M[i] > 0.5f) inkSum += L[i], ++inkCount;
            else plateSum += L[i], ++plateCount;
        }
        if (inkCount > 50 && plateCount > 50) {
            const float inkMean = float(inkSum / inkCount), plateMean = float(plateSum / plateCount);
            std::vector<float> F(n);
            for (int i = 0; i < n; ++i) F[i] = M[i] > 0.5f ? L[i] : inkMean;
            const std::vector<float> FB = gaussianBlur(F, size, std::max(0.028f * size, 3.0f));
            const std::vector<float> MB = gaussianBlur(M, size, std::max(0.03f * size, 3.0f));
            std::vector<float> D(n, 0.0f);
            const float span = detailContrastHigh - detailContrastLow < 1e-6f ? 1e-6f : detailContrastHigh - detailContrastLow;
            for (int i = 0; i < n; ++i) {
                if (!(M[i] > 0.92f && MB[i] > 0.62f)) continue;
                const float d = inkMean >= plateMean ? FB[i] - L[i] : L[i] - FB[i];
                D[i] = smooth((d - detailContrastLow) / span) > 0.5f ? 1.0f : 0.0f;
            }
            filterComponents(D, size, true, std::max(int(0.0007 * IC), 10), nullptr, 0, 0, 0);
            const std::vector<float> DB = gaussianBlur(D, size, 0.9f);
            for (int i = 0; i < n; ++i) H[i] *= 1 - ramp(DB[i], 0.35f, 0.65f);
        }
    }
    // 10. Colour, spread three pixels out from the solid ink.
    std::vector<float> C(3 * static_cast<std::size_t>(n), 0.0f);
    std::vector<bool> coloured(n, false);
    for (int i = 0; i < n; ++i)
        if (M[i] > 0.5f && alpha[i] > 0.5f) {
            C[3 * i] = red[i], C[3 * i + 1] = green[i], C[3 * i + 2] = blue[i];
            coloured[i] = true;
        }
    for (int pass = 0; pass < 3; ++pass) {
        const std::vector<bool> before = coloured;
        for (int i = 0; i < n; ++i) {
            if (before[i] || !(M[i] > 0.02f)) continue;
            const int row = i / size, col = i % size;
            float sum[3] = {0, 0, 0};
            int count = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    if (dr == 0 && dc == 0) continue;
                    const int r = row + dr, c = col + dc;
                    if (r < 0 || c < 0 || r >= size || c >= size || !before[r * size + c]) continue;
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += C[3 * (r * size + c) + ch];
                    ++count;
                }
            if (count > 0) {
                for (int ch = 0; ch < 3; ++ch) C[3 * i + ch] = sum[ch] / float(count);
                coloured[i] = true;
            }
        }
    }
    // 11. Framing: the mark's box fills 86 % of the square along its longer side, centred.
    int minRow = size, maxRow = -1, minCol = size, maxCol = -1;
    for (int i = 0; i < n; ++i)
        if (M[i] > 0.15f) {
            minRow = std::min(minRow, i / size), maxRow = std::max(maxRow, i / size);
            minCol = std::min(minCol, i % size), maxCol = std::max(maxCol, i % size);
        }
    if (!(minCol < maxCol && minRow < maxRow)) return std::nullopt;
    const int w = maxCol - minCol + 1, h = maxRow - minRow + 1;
    const float scale = std::min(0.86f * size / w, 0.86f * size / h);
    const float xOffset = (size - scale * w) / 2, yOffset = (size - scale * h) / 2;
    // 12. Resampling.
    DuziTracedMark mark;
    mark.size = size;
    mark.alpha.assign(n, 0.0f);
    mark.tone.assign(n, 0.0f);
    mark.rgb.assign(3 * static_cast<std::size_t>(n), 0);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            const float sx = (col - xOffset) / scale + minCol, sy = (row - yOffset) / scale + minRow;
            if (!(sx >= 0 && sx <= size - 1 && sy >= 0 && sy <= size - 1)) continue;
            const int x0 = std::min(int(sx), size - 2), y0 = std::min(int(sy), size - 2);
            const float fx = sx - x0, fy = sy - y0;
            const auto sample = [&](const float* plane, int stride, int offset) {
                const auto at = [&](int y, int x) { return plane[stride * (y * size + x) + offset]; };
                return (1 - fy) * ((1 - fx) * at(y0, x0) + fx * at(y0, x0 + 1)) +
                       fy * ((1 - fx) * at(y0 + 1, x0) + fx * at(y0 + 1, x0 + 1));
            };
            const float a = sample(M.data(), 1, 0);
            if (!(a > 0.003f)) continue;
            const int o = row * size + col;
            mark.alpha[o] = a;
            mark.tone[o] = sample(H.data(), 1, 0);
            for (int ch = 0; ch < 3; ++ch)
                mark.rgb[3 * o + ch] = static_cast<std::uint8_t>(std::clamp(sample(C.data(), 3, ch) * 255, 0.0f, 255.0f));
        }
    // 13. Grading.
    const int ink = above(M, 0.5f);
    mark.coverage = float(ink) / float(std::max(IC, 1));
    const int pieces = countComponents(M, size);
    const bool acceptable = pieces <= 40 && mark.coverage >= 0.012f && mark.coverage <= 0.88f;
    DuziTraceQuality grade = DuziTraceQuality::fair;
    if (!acceptable) grade = DuziTraceQuality::poor;
    else if (!plate && mark.coverage > 0.55f) grade = DuziTraceQuality::fair;
    else if (pieces <= 14 && mark.coverage >= 0.03f && mark.coverage <= 0.72f) grade = DuziTraceQuality::good;
    const float aspect = float(std::min(w, h)) / float(std::max(w, h));
    const float fill = float(ink) / float(w * h);
    if (aspect < 0.18f) grade = DuziTraceQuality::poor;
    else if (aspect < 0.3f) grade = acceptable ? DuziTraceQuality::fair : DuziTraceQuality::poor;
    if (mark.coverage > 0.6f || (aspect > 0.6f && fill > 0.9f)) grade = DuziTraceQuality::poor;
    mark.quality = grade;
    return mark;
}

} // namespace vorn::icon_trace
