/*
 * Composes event pictures from a table of themes, each giving a title, a palette and a motif.
 * DrawCard and DrawEndPicture let Scene paint the sky, ground and motif, then lay TitleRibbon on
 * top; DrawEntryIcon builds its own round background and calls DrawMotif directly. Everything is
 * painted back to front on a Canvas that is returned by value. Positions and sizes are fractions
 * of the picture or motif size, so the same drawing code serves several formats. Nothing is
 * random: the same theme and card give the same picture.
 */
#include "Scenes.h"

#include <cmath>

namespace cardgen {

namespace {

// The value picks the case in DrawMotif. Names such as Egg and Heart are also Canvas methods,
// which are reached through the canvas object and so do not clash.
enum Motif { Egg, Suitcase, Flower, Heart, Paw, Tie, Grill, City, Umbrella, House, Palm };

const Rgba kWhite{1, 1, 1, 1};

float Rad(float deg) { return deg * 3.14159265f / 180.0f; }

// ---- motifs, each drawn around centre c at size s (about its half height)

void DrawFlowerAt(Canvas& k, Vec c, float s, Rgba petal, Rgba heart) {
    // Six petals sit 60 degrees apart at 0.55 s from the centre. The disc drawn after them covers
    // the place where they meet.
    for (int i = 0; i < 6; ++i) {
        const float a = Rad(i * 60.0f);
        k.Ellipse({c.x + std::cos(a) * s * 0.55f, c.y + std::sin(a) * s * 0.55f}, s * 0.42f, s * 0.26f, petal, -i * 60.0f);
    }
    k.Circle(c, s * 0.32f, heart);
    k.Circle({c.x - s * 0.08f, c.y - s * 0.1f}, s * 0.1f, WithAlpha(kWhite, 0.45f));
}

// Offsets are multiples of s from c, so a motif scales as a whole, though some parts reach beyond
// s. Parts are painted back to front, and moving a line changes what hides what.
void DrawMotif(Canvas& k, int motif, Vec c, float s, const EventTheme& t, int variant) {
    // An odd variant swaps the first two accents, so neighbouring copies of a motif differ; the
    // third accent stays the same.
    const Rgba a1 = variant % 2 ? t.accent2 : t.accent1, a2 = variant % 2 ? t.accent1 : t.accent2, a3 = t.accent3;
    switch (motif) {
        case Egg:
            k.Egg(c, s * 0.72f, s, a1);
            // Five dots run from -0.56 s to 0.56 s, inside the egg's half width of 0.72 s. Nothing
            // clips the dots and bands to the egg, so their extents have to be adjusted by hand if
            // its radii change.
            for (int i = -2; i <= 2; ++i) k.Circle({c.x + i * s * 0.28f, c.y - s * 0.05f}, s * 0.09f, kWhite);
            k.Capsule({c.x - s * 0.62f, c.y + s * 0.32f}, {c.x + s * 0.62f, c.y + s * 0.32f}, s * 0.08f, a2);
            k.Capsule({c.x - s * 0.5f, c.y - s * 0.42f}, {c.x + s * 0.5f, c.y - s * 0.42f}, s * 0.06f, a3);
            k.Ellipse({c.x - s * 0.3f, c.y - s * 0.55f}, s * 0.12f, s * 0.22f, WithAlpha(kWhite, 0.35f), 20);
            break;
        case Suitcase:
            k.RoundRect({c.x, c.y - s * 0.72f}, {s * 0.3f, s * 0.2f}, s * 0.1f, Shade(a1, 0.6f));
            // The opening of the handle is painted in the sky colour, since the canvas has no way
            // to cut a hole. The body follows and covers the lower part of the handle.
            k.RoundRect({c.x, c.y - s * 0.72f}, {s * 0.18f, s * 0.1f}, s * 0.05f, t.skyBottom);
            k.RoundRect({c.x, c.y + s * 0.1f}, {s * 0.95f, s * 0.72f}, s * 0.16f, a1);
            k.RoundRect({c.x - s * 0.55f, c.y + s * 0.1f}, {s * 0.06f, s * 0.72f}, s * 0.03f, Shade(a1, 0.75f));
            k.RoundRect({c.x + s * 0.55f, c.y + s * 0.1f}, {s * 0.06f, s * 0.72f}, s * 0.03f, Shade(a1, 0.75f));
            k.Circle({c.x - s * 0.2f, c.y - s * 0.15f}, s * 0.18f, a2);
            k.Star({c.x + s * 0.22f, c.y + s * 0.35f}, s * 0.2f, s * 0.09f, 5, a3);
            break;
        case Flower:
            // Stem and leaves come first so that the blossom covers the top of the stem.
            k.Capsule({c.x, c.y + s * 0.2f}, {c.x, c.y + s * 1.1f}, s * 0.07f, Shade(t.ground, 0.7f));
            k.Ellipse({c.x + s * 0.28f, c.y + s * 0.75f}, s * 0.3f, s * 0.12f, Shade(t.ground, 0.85f), -30);
            k.Ellipse({c.x - s * 0.28f, c.y + s * 0.9f}, s * 0.3f, s * 0.12f, Shade(t.ground, 0.85f), 30);
            DrawFlowerAt(k, {c.x, c.y - s * 0.1f}, s * 0.8f, a1, a3);
            break;
        case Heart:
            k.Heart({c.x, c.y - s * 0.2f}, s * 0.75f, a1);
            k.Circle({c.x - s * 0.45f, c.y - s * 0.55f}, s * 0.13f, WithAlpha(kWhite, 0.4f));
            DrawFlowerAt(k, {c.x + s * 0.75f, c.y + s * 0.65f}, s * 0.3f, a2, a3);
            DrawFlowerAt(k, {c.x - s * 0.8f, c.y + s * 0.6f}, s * 0.22f, a3, a2);
            break;
        case Paw:
            k.Ellipse({c.x, c.y + s * 0.3f}, s * 0.55f, s * 0.45f, a1);
            for (int i = 0; i < 4; ++i) {
                // The toes stand at -150, -110, -70 and -30 degrees, evenly about straight up.
                // Adding 90 to the rotation turns each toe's long axis outwards from the pad.
                const float a = Rad(-150.0f + i * 40.0f);
                k.Ellipse({c.x + std::cos(a) * s * 0.8f, c.y + s * 0.2f + std::sin(a) * s * 0.8f}, s * 0.2f, s * 0.26f, a1,
                          -150.0f + i * 40.0f + 90.0f);
            }
            k.Heart({c.x + s * 0.9f, c.y - s * 0.8f}, s * 0.18f, a2);
            break;
        case Tie:
            k.Polygon({{c.x - s * 0.22f, c.y - s * 0.95f}, {c.x + s * 0.22f, c.y - s * 0.95f}, {c.x + s * 0.12f, c.y - s * 0.65f},
                       {c.x - s * 0.12f, c.y - s * 0.65f}},
                      Shade(a1, 0.8f));
            // The blade starts at -0.66 s and the knot ends at -0.65 s; this small overlap keeps
            // the background from showing between them.
            k.Polygon({{c.x - s * 0.14f, c.y - s * 0.66f}, {c.x + s * 0.14f, c.y - s * 0.66f}, {c.x + s * 0.4f, c.y + s * 0.7f},
                       {c.x, c.y + s * 1.05f}, {c.x - s * 0.4f, c.y + s * 0.7f}},
                      a1);
            for (int i = 0; i < 3; ++i)
                k.Capsule({c.x - s * 0.3f, c.y - s * 0.2f + i * s * 0.35f}, {c.x + s * 0.3f, c.y - s * 0.4f + i * s * 0.35f},
                          s * 0.05f, a2);
            k.Star({c.x + s * 0.8f, c.y - s * 0.6f}, s * 0.2f, s * 0.09f, 5, a3);
            break;
        case Grill:
            k.Capsule({c.x - s * 0.5f, c.y + s * 0.3f}, {c.x - s * 0.7f, c.y + s * 1.0f}, s * 0.06f, Shade(a1, 0.5f));
            k.Capsule({c.x + s * 0.5f, c.y + s * 0.3f}, {c.x + s * 0.7f, c.y + s * 1.0f}, s * 0.06f, Shade(a1, 0.5f));
            k.Ellipse({c.x, c.y}, s * 0.95f, s * 0.55f, Shade(a1, 0.35f));
            // Paints the sky colour over the upper half of the ellipse, down to c.y, leaving a
            // bowl. The flames, rim and food must come after it or they would be wiped out too.
            k.RoundRect({c.x, c.y - s * 0.3f}, {s * 1.05f, s * 0.3f}, s * 0.05f, t.skyBottom);
            for (int i = -1; i <= 1; ++i) {
                k.Ellipse({c.x + i * s * 0.42f, c.y - s * 0.55f}, s * 0.16f, s * 0.3f, a2);
                k.Ellipse({c.x + i * s * 0.42f, c.y - s * 0.45f}, s * 0.08f, s * 0.16f, a3);
            }
            k.Capsule({c.x - s * 0.95f, c.y - s * 0.08f}, {c.x + s * 0.95f, c.y - s * 0.08f}, s * 0.05f, Shade(a1, 0.5f));
            k.Capsule({c.x - s * 0.45f, c.y - s * 0.2f}, {c.x + s * 0.05f, c.y - s * 0.2f}, s * 0.1f, Hex("#C0603AFF"));
            break;
        case City:
            for (int i = 0; i < 5; ++i) {
                // The sine gives uneven but repeatable heights between 0.9 s and 1.45 s, and
                // variant shifts the skyline. The first building of variant 0 is 0.9 s high.
                const float h = s * (0.9f + 0.55f * std::fabs(std::sin(i * 1.7f + variant)));
                const float x = c.x - s * 1.1f + i * s * 0.55f;
                const Rgba col = i % 2 ? a1 : Shade(a2, 0.85f);
                k.RoundRect({x, c.y + s * 1.0f - h / 2}, {s * 0.24f, h / 2}, s * 0.04f, col);
                // Window rows are 0.22 s apart, counted up from the base. A height of 0.9 s gives
                // 4 - 1 = 3 rows; the row taken off keeps windows clear of the roof.
                for (int r = 0; r < static_cast<int>(h / (s * 0.22f)) - 1; ++r)
                    for (int q = -1; q <= 1; q += 2)
                        k.RoundRect({x + q * s * 0.09f, c.y + s * 0.85f - r * s * 0.22f}, {s * 0.045f, s * 0.06f}, s * 0.01f,
                                    WithAlpha(a3, 0.9f));
            }
            break;
        case Umbrella: {
            std::vector<Vec> dome;
            // The upper edge runs from left over the top to right in 24 steps of 7.5 degrees, as
            // angles from 180 to 360 lie above the centre when y grows downwards.
            for (int i = 0; i <= 24; ++i) {
                const float a = Rad(180.0f + i * 7.5f);
                dome.push_back({c.x + std::cos(a) * s, c.y - s * 0.1f + std::sin(a) * s * 0.8f});
            }
            // The lower edge comes back from right to left, rising by 0.1 s midway between the rib
            // ends to form scallops. Its two ends practically repeat the ends of the arc, which
            // Polygon tolerates because SegmentDistance accepts zero-length edges.
            for (int i = 4; i >= 0; --i) {
                const float x = c.x - s + i * s * 0.5f;
                dome.push_back({x, c.y - s * 0.1f});
                if (i > 0) dome.push_back({x - s * 0.25f, c.y - s * 0.2f});
            }
            k.Polygon(dome, a1);
            k.Polygon({{c.x, c.y - s * 0.9f}, {c.x - s * 0.25f, c.y - s * 0.15f}, {c.x + s * 0.25f, c.y - s * 0.15f}}, a2);
            k.Capsule({c.x, c.y - s * 0.1f}, {c.x, c.y + s * 0.8f}, s * 0.05f, Shade(a1, 0.5f));
            k.Ring({c.x - s * 0.15f, c.y + s * 0.8f}, s * 0.15f, s * 0.09f, Shade(a1, 0.5f));
            // A disc in the sky colour hides the upper arc of the ring, so that only the hook of
            // the handle remains.
            k.Circle({c.x - s * 0.15f, c.y + s * 0.62f}, s * 0.16f, t.skyBottom);
            for (int i = 0; i < 6; ++i) {
                // Drops alternate between two heights; each is a circle with a small triangle as
                // its tip.
                const Vec d{c.x - s * 1.1f + i * s * 0.45f, c.y + (i % 2 ? s * 0.55f : s * 0.25f)};
                k.Circle(d, s * 0.07f, a3);
                k.Polygon({{d.x, d.y - s * 0.17f}, {d.x - s * 0.065f, d.y - s * 0.02f}, {d.x + s * 0.065f, d.y - s * 0.02f}}, a3);
            }
            break;
        }
        case House:
            k.RoundRect({c.x, c.y + s * 0.35f}, {s * 0.75f, s * 0.6f}, s * 0.05f, a1);
            // The eaves lie at -0.2 s, a little below the top of the wall at -0.25 s, so no gap
            // shows under the roof.
            k.Polygon({{c.x - s * 0.95f, c.y - s * 0.2f}, {c.x, c.y - s * 1.0f}, {c.x + s * 0.95f, c.y - s * 0.2f}}, a2);
            k.RoundRect({c.x, c.y + s * 0.62f}, {s * 0.18f, s * 0.33f}, s * 0.06f, Shade(a2, 0.7f));
            k.RoundRect({c.x - s * 0.45f, c.y + s * 0.25f}, {s * 0.16f, s * 0.14f}, s * 0.03f, a3);
            k.RoundRect({c.x + s * 0.45f, c.y + s * 0.25f}, {s * 0.16f, s * 0.14f}, s * 0.03f, a3);
            // The tree stands beside the house and its crown reaches 1.55 s to the right, so this
            // motif needs more room on that side.
            k.Capsule({c.x + s * 1.2f, c.y + s * 0.95f}, {c.x + s * 1.2f, c.y + s * 0.3f}, s * 0.07f, Hex("#8A5A3CFF"));
            k.Circle({c.x + s * 1.2f, c.y + s * 0.1f}, s * 0.35f, Shade(t.ground, 0.8f));
            k.Circle({c.x + s * 1.05f, c.y + s * 0.3f}, s * 0.25f, Shade(t.ground, 0.9f));
            break;
        case Palm:
        default:
            // Shares its code with default, so an unknown motif number also draws the palm.
            k.Capsule({c.x - s * 0.1f, c.y + s * 1.0f}, {c.x + s * 0.15f, c.y - s * 0.5f}, s * 0.09f, Hex("#9C6B43FF"));
            for (int i = 0; i < 5; ++i)
                k.Ellipse({c.x + s * 0.15f + std::cos(Rad(200.0f + i * 35.0f)) * s * 0.45f,
                           c.y - s * 0.5f + std::sin(Rad(200.0f + i * 35.0f)) * s * 0.3f},
                          s * 0.5f, s * 0.13f, i % 2 ? Hex("#2E9E5BFF") : Hex("#45B86EFF"), 200.0f + i * 35.0f);
            // The coconuts come after the leaves so that they sit in front of the point where the
            // leaves meet.
            k.Circle({c.x + s * 0.05f, c.y - s * 0.45f}, s * 0.1f, Hex("#7A4E2EFF"));
            k.Circle({c.x + s * 0.25f, c.y - s * 0.42f}, s * 0.1f, Hex("#7A4E2EFF"));
            k.Polygon({{c.x + s * 0.55f, c.y + s * 0.1f}, {c.x + s * 1.25f, c.y + s * 0.1f}, {c.x + s * 0.9f, c.y - s * 0.45f}}, a1);
            k.Capsule({c.x + s * 0.9f, c.y + s * 0.1f}, {c.x + s * 0.9f, c.y + s * 1.0f}, s * 0.035f, kWhite);
            break;
    }
}

// The sky, the sun or moon, the ground and a few themed extras for one card of a theme.
void Scene(Canvas& k, const EventTheme& t, int card, float w, float h) {
    // Sizes use the shorter side while positions use w and h, so shapes keep their proportions in
    // a wide picture as well as in a square one.
    const float s = std::min(w, h);
    // Card 0 by day, card 1 at golden hour, card 2 at night.
    const Rgba top = card == 0 ? t.skyTop : card == 1 ? Mix(t.skyTop, Hex("#FF9E6BFF"), 0.55f) : Shade(t.skyTop, 0.35f);
    // Expects card to be 0, 1 or 2. Another number would get the night colours here but the
    // daytime sun below, since the stars and moon test for exactly 2.
    const Rgba bottom = card == 0 ? t.skyBottom : card == 1 ? Mix(t.skyBottom, Hex("#FFD9A0FF"), 0.6f) : Shade(t.skyBottom, 0.5f);
    // Has to be the first drawing step because the gradient overwrites the whole canvas.
    k.VerticalGradient(top, bottom);
    const Vec sun{w * (card == 1 ? 0.22f : 0.78f), h * (card == 1 ? 0.42f : 0.2f)};
    if (card == 2) {
        for (int i = 0; i < 24; ++i) {
            // Fixed steps wrapped by fmod scatter the stars the same way each time: at w = 890,
            // star 7 lands at x = 993.5 - 890 = 103.5. The 0.55 h limit keeps star centres above
            // the hills.
            const float x = std::fmod(i * 137.5f * w / 890.0f + 31.0f, w), y = std::fmod(i * 71.3f * h / 890.0f + 17.0f, h * 0.55f);
            k.Star({x, y}, s * 0.012f, s * 0.005f, 4, WithAlpha(kWhite, 0.85f), 45);
        }
        k.Glow(sun, s * 0.22f, WithAlpha(Hex("#FFF6D8FF"), 0.35f));
        k.Circle(sun, s * 0.08f, Hex("#FFF6D8FF"));
        // A slightly smaller disc in the upper sky colour, moved up and to the right, covers part
        // of the moon and leaves a crescent.
        k.Circle({sun.x + s * 0.035f, sun.y - s * 0.02f}, s * 0.07f, top);
    } else {
        k.Glow(sun, s * 0.3f, WithAlpha(Hex("#FFF3B0FF"), 0.7f));
        k.Circle(sun, s * 0.09f, card == 1 ? Hex("#FFB35CFF") : Hex("#FFE066FF"));
    }
    // Soft clouds.
    for (int i = 0; i < 3; ++i) {
        // Clouds shift by 0.05 w per card and alternate between 0.12 h and 0.19 h, so the cards of
        // one theme do not share the same sky.
        const Vec cl{w * (0.15f + 0.33f * i + 0.05f * card), h * (0.12f + 0.07f * ((i + card) % 2))};
        const Rgba cc = WithAlpha(kWhite, card == 2 ? 0.12f : 0.75f);
        k.Ellipse(cl, s * 0.09f, s * 0.04f, cc);
        k.Ellipse({cl.x + s * 0.06f, cl.y - s * 0.02f}, s * 0.06f, s * 0.04f, cc);
    }
    const Rgba ground = card == 2 ? Shade(t.ground, 0.55f) : t.ground;
    // The lighter, farther hills come first and the nearer ground covers their lower part. The
    // phase depends on card, which changes the outline from one card to the next.
    k.Wave(h * 0.66f, h * 0.025f, w * 0.9f, 0.7f * card, Shade(ground, 1.25f));
    k.Wave(h * 0.72f, h * 0.02f, w * 0.6f, 1.9f + card, ground);
    // Small themed dots over the ground: flowers by day, lanterns at night.
    for (int i = 0; i < 7; ++i) {
        // Seven spots from 0.07 w to 0.91 w, stepping through the heights 0.79 h, 0.82 h and 0.85
        // h.
        const Vec p{w * (0.07f + 0.14f * i), h * (0.79f + 0.03f * (i % 3))};
        if (card == 2)
            k.Glow(p, s * 0.03f, WithAlpha(t.accent3, 0.8f));
        else
            DrawFlowerAt(k, p, s * 0.018f, i % 2 ? t.accent1 : t.accent2, t.accent3);
    }
    // The motif: one large, a trio, or one large with two small companions.
    if (card == 0) {
        // The shadow lies at the foot of the motif, 0.22 s below its centre, and is drawn first so
        // that the motif stands on it.
        k.Ellipse({w * 0.5f, h * 0.5f + s * 0.22f}, s * 0.2f, s * 0.03f, WithAlpha(Hex("#000000FF"), 0.15f));
        DrawMotif(k, t.motif, {w * 0.5f, h * 0.5f}, s * 0.22f, t, 0);
    } else if (card == 1) {
        for (int i = 0; i < 3; ++i) {
            const float x = w * (0.22f + 0.28f * i), sz = s * (i == 1 ? 0.15f : 0.11f);
            k.Ellipse({x, h * 0.74f}, sz, s * 0.02f, WithAlpha(Hex("#000000FF"), 0.15f));
            // Raising the centre by 1.05 times the size puts motifs of both sizes on the same
            // ground line at 0.74 h. The index serves as the variant, so the middle one has its
            // accents swapped.
            DrawMotif(k, t.motif, {x, h * 0.74f - sz * 1.05f}, sz, t, i);
        }
    } else {
        // The large motif uses variant 1 and the one at half its size variant 0, so their accents
        // are exchanged.
        DrawMotif(k, t.motif, {w * 0.36f, h * 0.5f}, s * 0.2f, t, 1);
        DrawMotif(k, t.motif, {w * 0.76f, h * 0.58f}, s * 0.1f, t, 0);
    }
}

// y is the middle of the ribbon. Passing 0 for dots gives a lower ribbon with a centred title, and
// lit is then ignored.
void TitleRibbon(Canvas& k, const EventTheme& t, float w, float h, float y, float scale, int dots, int lit) {
    const float tw = Canvas::TitleWidth(t.title, scale) + scale * 6;
    // Both values are half sizes. The 0.92 w cap narrows the ribbon but not the lettering; a
    // 13-letter title at scale 9 needs 693 + 54 = 747 pixels, below the cap of about 819 on a
    // card.
    const float bw = std::min(w * 0.92f, tw) / 2, bh = scale * (dots ? 6.2f : 5.2f);
    k.RoundRect({w / 2 + scale * 0.3f, y + scale * 0.5f}, {bw, bh}, bh, WithAlpha(Hex("#000000FF"), 0.18f));
    k.RoundRect({w / 2, y}, {bw, bh}, bh, WithAlpha(kWhite, 0.92f));
    // With dots the title moves up by 0.8 of a cell to make room for them below.
    k.Title(t.title, {w / 2, y - (dots ? scale * 0.8f : 0)}, scale, Shade(t.accent1, 0.8f), WithAlpha(Shade(t.accent1, 0.4f), 0.35f));
    for (int i = 0; i < dots; ++i)
        k.Circle({w / 2 + (i - (dots - 1) / 2.0f) * scale * 2.2f, y + scale * 4.0f}, scale * 0.6f,
                 i == lit ? t.accent2 : WithAlpha(Shade(t.accent2, 1.5f), 0.6f));
    (void)h;
}

}  // namespace

// Built on the first call and shared afterwards. The values are positional, so two swapped colours
// still compile; titles need characters that Canvas::Title can draw.
const std::vector<EventTheme>& Themes() {
    static const std::vector<EventTheme> themes = {
        {"20250302_easter", "EASTER", Hex("#8FD3FFFF"), Hex("#E6F7FFFF"), Hex("#7CCB5BFF"), Hex("#FF7FB0FF"), Hex("#FFC93CFF"), Hex("#7B5CD6FF"), Egg},
        {"20250401_traveltime", "TRAVEL TIME", Hex("#5EB6F0FF"), Hex("#D8F1FFFF"), Hex("#E8C889FF"), Hex("#E9553FFF"), Hex("#2F7FD9FF"), Hex("#FFD23FFF"), Suitcase},
        {"20250402_flowerworld", "FLOWER WORLD", Hex("#A9E3F5FF"), Hex("#F4FBE9FF"), Hex("#6CC070FF"), Hex("#FF6FA3FF"), Hex("#B57CFFFF"), Hex("#FFD84DFF"), Flower},
        {"20250501_mothersday", "MOTHER'S DAY", Hex("#FFC1D6FF"), Hex("#FFF0F5FF"), Hex("#9ED9A0FF"), Hex("#F2457AFF"), Hex("#FF9EC1FF"), Hex("#FFD166FF"), Heart},
        {"20250502_happypets", "HAPPY PETS", Hex("#9ED8F7FF"), Hex("#FFF6E5FF"), Hex("#8ED081FF"), Hex("#B07A4FFF"), Hex("#FF8A65FF"), Hex("#4FC3F7FF"), Paw},
        {"20250601_fathersday", "FATHER'S DAY", Hex("#6FA8DCFF"), Hex("#E3EEF9FF"), Hex("#79B77AFF"), Hex("#2E5AACFF"), Hex("#F2B134FF"), Hex("#E85D4AFF"), Tie},
        {"20250602_outdoorgrill", "OUTDOOR GRILL", Hex("#7EC8F2FF"), Hex("#FFF1D6FF"), Hex("#74B85FFF"), Hex("#3D3D46FF"), Hex("#FF7A2FFF"), Hex("#FFD23FFF"), Grill},
        {"20250701_cityholidays", "CITY HOLIDAYS", Hex("#7C8CF8FF"), Hex("#FCE3F2FF"), Hex("#9AA6B2FF"), Hex("#5B6CE0FF"), Hex("#8E7CC3FF"), Hex("#FFE28AFF"), City},
        {"20250702_rainyseason", "RAINY SEASON", Hex("#8AA4C8FF"), Hex("#DCE6F2FF"), Hex("#5FA777FF"), Hex("#FF6B6BFF"), Hex("#FFD93DFF"), Hex("#4DA3FFFF"), Umbrella},
        {"20250801_happylife", "HAPPY LIFE", Hex("#8EDBD0FF"), Hex("#F6FFF4FF"), Hex("#7BC96FFF"), Hex("#FFB74DFF"), Hex("#E5533DFF"), Hex("#FFF3A6FF"), House},
        {"20250802_summerbeach", "SUMMER BEACH", Hex("#3FC1F0FF"), Hex("#BFF0FFFF"), Hex("#F3D9A4FF"), Hex("#FF5E7EFF"), Hex("#1FA5C9FF"), Hex("#FFE45CFF"), Palm},
    };
    return themes;
}

// cardIndex selects both the time of day in Scene and the highlighted dot in the ribbon. The
// ribbon follows the water so that the translucent wave does not tint it.
Canvas DrawCard(const EventTheme& t, int cardIndex) {
    const float w = 890, h = 890;
    Canvas k(890, 890);
    Scene(k, t, cardIndex, w, h);
    // The beach and the city sit by the water.
    if (t.motif == Palm) k.Wave(h * 0.86f, h * 0.012f, w * 0.25f, 0.5f, WithAlpha(t.accent2, 0.55f));
    // At scale 9 the ribbon is 55.8 pixels to each side of y = 801, so it ends near 857, clear of
    // the frame that starts at 876.
    TitleRibbon(k, t, w, h, h * 0.9f, 9.0f, 3, cardIndex);
    // A white inner frame.
    for (float d : {14.0f}) {
        // Four bars with square corners, each 14 pixels thick. Their edges fall on whole pixels
        // and stay sharp; the corners are blended twice and come out slightly more opaque.
        k.RoundRect({w / 2, d / 2}, {w / 2, d / 2}, 0, WithAlpha(kWhite, 0.9f));
        k.RoundRect({w / 2, h - d / 2}, {w / 2, d / 2}, 0, WithAlpha(kWhite, 0.9f));
        k.RoundRect({d / 2, h / 2}, {d / 2, h / 2}, 0, WithAlpha(kWhite, 0.9f));
        k.RoundRect({w - d / 2, h / 2}, {d / 2, h / 2}, 0, WithAlpha(kWhite, 0.9f));
    }
    return k;
}

// The home page's round entries are 170 across, and it shows the icon at its own size.
constexpr int kEntrySize = 170;

// There is no gradient here, so the corners outside the disc stay transparent. dark exchanges the
// disc, background, glow and ring colours but leaves the motif as it is.
Canvas DrawEntryIcon(const EventTheme& t, bool dark) {
    const float w = kEntrySize;
    Canvas k(kEntrySize, kEntrySize);
    const Vec c{w / 2, w / 2};
    // The shadow is offset by 3 and 5 pixels. With a radius of 79.9 it reaches down to 169.9, just
    // inside the 170-pixel canvas, so a larger offset or radius would be cut off.
    k.Circle({c.x + 3, c.y + 5}, w * 0.47f, WithAlpha(Hex("#000000FF"), 0.2f));
    k.Circle(c, w * 0.47f, dark ? Hex("#3A2A5EFF") : kWhite);
    k.Circle(c, w * 0.42f, dark ? Shade(t.skyTop, 0.45f) : t.skyBottom);
    k.Glow({c.x, c.y - w * 0.05f}, w * 0.4f, WithAlpha(dark ? t.accent3 : t.skyTop, 0.5f));
    DrawMotif(k, t.motif, {c.x, c.y - w * 0.02f}, w * 0.2f, t, 0);
    // The band covers about 73 to 78 pixels from the centre, between the inner disc at 71.4 and
    // the outer one at 79.9, and leaves a thin rim on both sides.
    k.Ring(c, w * 0.445f, w * 0.03f, dark ? t.accent3 : t.accent1);
    return k;
}

// Always uses the daytime scene, with no dots and no frame. The shorter side is 400, so Scene
// draws the motif at a size of 88.
Canvas DrawEndPicture(const EventTheme& t) {
    const float w = 720, h = 400;
    Canvas k(720, 400);
    Scene(k, t, 0, w, h);
    TitleRibbon(k, t, w, h, h * 0.86f, 6.0f, 0, 0);
    return k;
}

}  // namespace cardgen
