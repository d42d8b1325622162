/*
 * Turns the scene's widgets into canvas calls. Drawing starts by flattening the object tree into a
 * list, walking down from each object without a parent; the list order is the paint order, so a
 * child lands on top of its parent. Each widget's rectangle is then scaled from reference units to
 * view pixels and drawn according to its class. The list lives in a member that is refilled on
 * every draw, so its pointers are meant for that draw alone.
 */
#include "engine/render/UiPass.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Palette.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Picture.h"
#include "engine/render/ui/ProgressBar.h"
#include "engine/render/ui/Screen.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/Text.h"
#include "engine/render/ui/Toggle.h"

namespace Engine {
namespace {

// Goes depth first and adds an object's own widgets before those of its children. A removed or
// inactive object ends the walk there, which hides its whole subtree; a disabled widget is only
// left out itself, and its children still show.
void CollectTree(Transform* t, std::vector<UI::Widget*>& out) {
    GameObject* o = t->gameObject();
    if (o->IsRemoved() || !o->activeSelf()) return;
    for (const auto& c : o->components())
        if (!c->IsRemoved() && c->enabled())
            if (auto* w = dynamic_cast<UI::Widget*>(c.get())) out.push_back(w);
    for (Transform* child : t->children()) CollectTree(child, out);
}

Color Pal(const char* name) {
    Color c;
    Palette::Find(name, c);
    return c;
}

}  // namespace

void UiPass::CollectWidgets(std::vector<UI::Widget*>& out) {
    out.clear();
    // Starting from parentless objects alone keeps a child from being listed twice, once by this
    // loop and once by the recursion.
    for (const auto& o : Runtime::Current().objects())
        if (!o->transform()->parent()) CollectTree(o->transform(), out);
}

void UiPass::Draw(Canvas& canvas, TextRenderer& text, PictureBook& pictures, int viewWidth, int) {
    CollectWidgets(_widgets);
    // One factor serves both axes, taken from the width, so widgets keep their proportions: a 540
    // pixel wide view against a reference of 1080 gives 0.5 for x, y, sizes and fonts alike.
    const float k = static_cast<float>(viewWidth) / UI::REFERENCE_WIDTH;
    for (UI::Widget* w : _widgets) {
        canvas.BeginItem();
        DrawWidget(canvas, text, pictures, *w, k);
        canvas.EndItem();
    }
}

void UiPass::DrawWidget(Canvas& canvas, TextRenderer& text, PictureBook& pictures, UI::Widget& w, float k) {
    const UI::Rect r0 = w.ScreenRect();
    const float x = r0.x * k, y = r0.y * k, wd = r0.w * k, ht = r0.h * k;
    const Vector2 centre{x + wd / 2, y + ht / 2};

    if (auto* screen = dynamic_cast<UI::Screen*>(&w)) {
        (void)screen;
        if (w.color.a > 0) canvas.FillRect(x, y, wd, ht, w.color);
    } else if (auto* pic = dynamic_cast<UI::Picture*>(&w)) {
        pictures.Draw(canvas, text, pic->sprite, x, y, wd, ht, w.color, pic->preserveAspect);
    } else if (auto* t = dynamic_cast<UI::Text*>(&w)) {
        const HAlign a = t->alignment == UI::TextAlign::Left ? HAlign::Left
                         : t->alignment == UI::TextAlign::Right ? HAlign::Right : HAlign::Center;
        // The anchor follows the alignment: the left edge, the right edge or the middle of the
        // rectangle.
        const float ax = a == HAlign::Left ? x : a == HAlign::Right ? x + wd : centre.x;
        text.Draw(t->text, {ax, centre.y}, t->fontSize * k, w.color, a, t->shadow, wd, ht);
    } else if (auto* b = dynamic_cast<UI::Button*>(&w)) {
        Color face = w.color;
        // Being disabled wins over being pressed, so a button switched off while held down looks
        // disabled.
        if (!b->interactable) face = WithAlpha(Shade(face, 0.55f), face.a * 0.7f);
        else if (b->pressedVisual()) face = Shade(face, 0.8f);
        const float radius = std::min(wd, ht) * 0.3f;
        // The darker copy goes first and lower, and the face covers its upper part. For a height
        // of 100 the face ends at 94 and the copy at 106, which leaves a 12 pixel lip.
        canvas.FillRoundedRect(x, y + ht * 0.06f, wd, ht, radius, WithAlpha(Shade(face, 0.55f), face.a));
        canvas.FillRoundedRect(x, y, wd, ht * 0.94f, radius, face);
        if (!b->icon.empty()) {
            const float s = std::min(wd, ht) * 0.62f;
            // An icon alone is centred; beside a label it moves to the left end. The lift of 0.03
            // of the height centres it on the face, whose middle is at 0.47 of the height.
            const float ix = b->label.empty() ? centre.x - s / 2 : x + ht * 0.2f;
            pictures.Draw(canvas, text, b->icon, ix, centre.y - s / 2 - ht * 0.03f, s, s, {1, 1, 1, 1}, true);
        }
        // A long label (a longer language) shrinks to stay clear of the rounded ends.
        if (!b->label.empty())
            text.Draw(b->label, {centre.x, centre.y - ht * 0.03f}, b->fontSize * k, Pal("text"), HAlign::Center, true,
                      wd - 2 * UI::Button::LabelPadding(wd, ht), ht * 0.8f);
    } else if (auto* tg = dynamic_cast<UI::Toggle*>(&w)) {
        // Label on the left, a switch on the right: knob right and coloured when on.
        const float sw = ht * 1.8f, sh = ht * 0.8f;
        // With a height of 100 the switch is 180 by 80 and the knob's centre stays 40 from either
        // end, the radius of the rounding.
        const float sx = x + wd - sw, sy = centre.y - sh / 2;
        const Color on = Pal("button"), off{0.36f, 0.38f, 0.44f, 1};
        canvas.FillRoundedRect(sx, sy, sw, sh, sh / 2, tg->isOn() ? on : off);
        const float knob = sh * 0.42f;
        canvas.FillCircle({tg->isOn() ? sx + sw - sh / 2 : sx + sh / 2, centre.y}, knob, Pal("text"));
        // The state word keeps its size; the label gets the room that is left.
        const std::string& state = tg->isOn() ? tg->onLabel : tg->offLabel;
        // Capped like the drawn state word, so the label's limit below matches what the word
        // really takes.
        const float stateWidth = std::min(text.Measure(state, ht * 0.38f).x, wd * 0.25f);
        text.Draw(state, {sx - ht * 0.25f, centre.y}, ht * 0.38f, WithAlpha(Pal("text"), 0.7f), HAlign::Right, false, wd * 0.25f);
        if (!tg->label.empty())
            text.Draw(tg->label, {x, centre.y}, ht * 0.55f, w.color, HAlign::Left, true, wd - sw - ht * 0.45f - stateWidth);
    } else if (auto* s = dynamic_cast<UI::Slider*>(&w)) {
        // A progress bar comes through the slider branch: it fills the full height and has no
        // knob.
        const bool bar = dynamic_cast<UI::ProgressBar*>(&w) != nullptr;
        const float th = bar ? ht : ht * 0.3f;
        const float ty = centre.y - th / 2;
        canvas.FillRoundedRect(x, ty, wd, th, th / 2, w.color);
        const float fw = wd * s->normalizedValue();
        // The fill is at least as long as it is thick, so its round ends stay whole: 8 pixels of
        // progress on a 12 pixel track draw as 12. At one pixel or less nothing is filled, so zero
        // looks empty.
        if (fw > 1) canvas.FillRoundedRect(x, ty, std::max(fw, th), th, th / 2, s->fillColor);
        if (!bar) canvas.FillCircle({x + fw, centre.y}, ht * 0.42f, Pal("text"));
    }
}

}  // namespace Engine
