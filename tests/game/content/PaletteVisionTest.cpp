// Every puck value must stay apart from every other and from what lies around it, for players
// with colour blindness too, and carry a number that reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Palette.h"
#include "game/content/GamePalette.h"

namespace {

using Engine::Color;

// A colour in CIELAB: lightness from 0 to 100, then the green-red and blue-yellow axes, both 0 for
// a grey.
struct Lab {
    double L, a, b;
};

// Undoes the sRGB curve for one channel in 0..1. The matrices below hold for linear light only, so
// this must come before them.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Machado, Oliveira and Fernandes (2009), full severity, applied in linear RGB.
struct Vision {
    const char* name;
    // Rows are the red, green and blue that come out, columns those that go in.
    double m[3][3];
};
const Vision VISIONS[] = {
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protan", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deutan", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritan", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

// Turns a palette colour into Lab as the given vision sees it: linear RGB, the vision's matrix,
// XYZ, then Lab. Alpha is ignored, so a translucent colour must go through Over first.
Lab Seen(Color c, const Vision& v) {
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double l[3];
    // A matrix can leave the range of a screen: pure red under protan gives blue -0.003882, which
    // becomes 0.
    for (int i = 0; i < 3; ++i) l[i] = std::clamp(v.m[i][0] * in[0] + v.m[i][1] * in[1] + v.m[i][2] * in[2], 0.0, 1.0);
    const double X = 0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2];
    const double Y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
    const double Z = 0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2];
    // The cube root is too steep near black, so a straight line replaces it there; both give
    // 24/116 at the joint.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    // Division by the D65 white point makes white come out as L 100 with a and b near 0.
    const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Rad(double deg) { return deg * M_PI / 180; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal 2005).
double DeltaE2000(Lab p, Lab q) {
    const double C1 = std::hypot(p.a, p.b), C2 = std::hypot(q.a, q.b), Cb7 = std::pow((C1 + C2) / 2, 7);
    const double G = 0.5 * (1 - std::sqrt(Cb7 / (Cb7 + std::pow(25.0, 7))));
    // Stretches the a axis by up to 1.5 for colours near grey; for strong colours the factor falls
    // to about 1.
    const double a1 = (1 + G) * p.a, a2 = (1 + G) * q.a;
    const double C1p = std::hypot(a1, p.b), C2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) { return std::fmod(std::atan2(b, a) * 180 / M_PI + 360, 360); };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    // With a grey in the pair there is no hue difference; its own hue counts as 0, so the sum is
    // the other colour's hue.
    double dh = 0, hb = h1 + h2;
    if (C1p * C2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: hues 350 and 10 give -340, which becomes 20, and
        // their mean comes out as 0, not 180.
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
        hb = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    }
    const double dL = q.L - p.L, dC = C2p - C1p, dH = 2 * std::sqrt(C1p * C2p) * std::sin(Rad(dh / 2));
    const double Lb = (p.L + q.L) / 2, Cbp = (C1p + C2p) / 2;
    const double T = 1 - 0.17 * std::cos(Rad(hb - 30)) + 0.24 * std::cos(Rad(2 * hb)) + 0.32 * std::cos(Rad(3 * hb + 6)) -
                     0.20 * std::cos(Rad(4 * hb - 63));
    const double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    const double RC = 2 * std::sqrt(std::pow(Cbp, 7) / (std::pow(Cbp, 7) + std::pow(25.0, 7)));
    const double SL = 1 + 0.015 * (Lb - 50) * (Lb - 50) / std::sqrt(20 + (Lb - 50) * (Lb - 50));
    // RT ties chroma and hue together and matters only for strong blues, where the mean hue is
    // near 275.
    const double SC = 1 + 0.045 * Cbp, SH = 1 + 0.015 * Cbp * T, RT = -std::sin(Rad(2 * dTheta)) * RC;
    return std::sqrt(std::pow(dL / SL, 2) + std::pow(dC / SC, 2) + std::pow(dH / SH, 2) + RT * (dC / SC) * (dH / SH));
}

// A missing name fails the test but does not stop it; the default colour is returned.
Color Entry(const char* name) {
    Color c;
    EXPECT_TRUE(Engine::Palette::Find(name, c)) << name;
    return c;
}

// Blends a translucent colour onto an opaque one, as the ice lies on the floor. The result is
// opaque.
Color Over(Color fg, Color bg) {
    return {fg.r * fg.a + bg.r * (1 - fg.a), fg.g * fg.a + bg.g * (1 - fg.a), fg.b * fg.a + bg.b * (1 - fg.a), 1};
}

// A difference of 10 or more reads as a different colour at a glance; 12 leaves room for shading.
constexpr double MIN_DISTANCE = 12;

TEST(PaletteVision, PucksStayApartFromEachOtherAndTheirSurroundingsInEveryVision) {
    struct Named {
        std::string name;
        Color color;
    };
    std::vector<Named> pucks, around;
    // Doubling from 2 to 4096 gives twelve pucks.
    for (int v = 2; v <= 4096; v *= 2) pucks.push_back({std::to_string(v), GamePalette::PuckColor(v)});
    const Color floor = Entry("floor");
    around = {{"ice", Over(Entry("ice"), floor)}, {"wall", Entry("wall")}, {"floor", floor}, {"background", Entry("background")}};
    for (const Vision& vision : VISIONS)
        for (size_t i = 0; i < pucks.size(); ++i) {
            // Starting at i + 1 compares a pair once and no puck with itself: 66 pairs for each
            // vision.
            for (size_t j = i + 1; j < pucks.size(); ++j)
                EXPECT_GE(DeltaE2000(Seen(pucks[i].color, vision), Seen(pucks[j].color, vision)), MIN_DISTANCE)
                    << vision.name << ": " << pucks[i].name << " and " << pucks[j].name;
            for (const Named& a : around)
                EXPECT_GE(DeltaE2000(Seen(pucks[i].color, vision), Seen(a.color, vision)), MIN_DISTANCE)
                    << vision.name << ": " << pucks[i].name << " and the " << a.name;
        }
}

TEST(PaletteVision, TheNumberReadsOnEveryPuck) {
    // 4.5 is the least contrast WCAG asks of normal text at level AA.
    for (int v = 2; v <= 4096; v *= 2)
        EXPECT_GE(Engine::Palette::ContrastRatio(GamePalette::PuckTextColor(v), GamePalette::PuckColor(v)), 4.5)
            << v;
}

// The measure itself, on the pairs its authors publish (Sharma et al. 2005, table 1).
TEST(PaletteVision, DistanceMatchesPublishedPairs) {
    // Two strong blues, where the rotation term has weight; the third pair below tests a large
    // difference instead.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, -1.3802, -84.2814}, {50, 0, -82.7485}), 1.0000, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
    EXPECT_NEAR(DeltaE2000({60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644, 1e-4);
}

}  // namespace
