// The tip toast: its overlay canvas, showing a line and hiding it after its time.
// Depends on the engine's widgets, routines and screen size.
#include "hostbridge/tip_message.h"

#include "platform/engine.h"

namespace wp {

const ClassInfo TipMessage::info{"TipMessage", {}, {WP_STATIC(intance), WP_FIELD(canvas), WP_FIELD(tip)}};

PerEngine<Ref<TipMessage>> TipMessage::intance;

namespace {

constexpr float fontSize = 100;
constexpr int sortAboveScreens = 1000; // drawn over every screen's own canvas

} // namespace

TipMessage& TipMessage::Intance() {
    if (TipMessage* live = intance.get())
        return *live;
    Engine& e = wp::engine();
    GameObject& holder = e.createObject("TipMessage");
    e.dontDestroyOnLoad(holder);
    intance = holder.addComponent<TipMessage>();
    return *intance;
}

void TipMessage::awake() {
    Engine& e = engine();
    const Vec2 screen = e.input().screenSize;

    GameObject& overlay = e.createObject("TipCanvas");
    canvas = overlay;
    overlay.setLocalPosition({});
    Canvas& c = overlay.addComponent<Canvas>();
    c.overlay = true;
    c.scaleWithScreen = true;
    c.referenceResolution = screen;
    c.sortOrder = sortAboveScreens;

    GameObject& line = e.createObject("tip");
    line.setParent(&overlay, false);
    RectTransform& rect = line.addComponent<RectTransform>();
    rect.size = {screen.x, fontSize * 1.4f};
    const int wholePixelsUp = static_cast<int>(screen.y) / 4; // a quarter of the screen, on a whole pixel
    line.setLocalPosition({0, static_cast<float>(wholePixelsUp), 0});
    Label& label = line.addComponent<Label>();
    label.fontSize = fontSize;
    label.align = Label::Align::center;
    label.wrap = false; // horizontal overflow: lines are never wrapped
    tip = label;
    line.setActive(false);
    e.dontDestroyOnLoad(overlay); // with its child
}

void TipMessage::Tip(const std::string& tipMessage, float hideCD) {
    Label* label = tip.get();
    if (!label || label->gameObject().activeSelf())
        return;
    label->text = tipMessage;
    label->gameObject().setActive(true);
    if (co != 0) {
        stopRoutine(co);
        co = 0;
    }
    co = startRoutine(hideAfter(hideCD));
}

Routine TipMessage::hideAfter(float seconds) {
    co_await WaitSeconds{seconds};
    if (Label* label = tip.get())
        label->gameObject().setActive(false);
}

} // namespace wp
