// The failure panel's title and hint for each cause.
#include "gameplay/failure_reason.h"

#include "gameplay/game_manager.h"

namespace wp {
namespace {

// Puts the title and hint for a lost vehicle on the failure panel. reportFailure finds the
// component through the manager's panel and calls the method for the cause, which ends in show. A
// missing manager, panel or component ends the report silently.
struct Texts {
    const char* title;
    const char* hint;
};

Texts textsOf(FailureReason::Cause cause) {
    switch (cause) {
    case FailureReason::Cause::drowned: return {"Vehicle drowned", "Keep out of the water."};
    case FailureReason::Cause::fell: return {"Vehicle lost", "Mind the edges and the pits."};
    case FailureReason::Cause::wrecked:
    case FailureReason::Cause::none: break;
    }
    // wrecked and none both end here. With no default label, compilers can warn when a new
    // enumerator is left out of the switch.
    return {"Vehicle wrecked", "Ram them before they ram you."};
}

} // namespace

const ClassInfo FailureReason::info{
    "FailureReason", {WP_OP(Wrecked), WP_OP(Drowned), WP_OP(FellOff)}, {WP_FIELD(title), WP_FIELD(hint)}};

void FailureReason::Wrecked() { show(Cause::wrecked); }
void FailureReason::Drowned() { show(Cause::drowned); }
void FailureReason::FellOff() { show(Cause::fell); }

void FailureReason::show(Cause cause) {
    // The first cause wins: after Drowned, a later Wrecked leaves "Vehicle drowned" on the panel,
    // even if both come before it is shown.
    if (cause_ != Cause::none)
        return;
    cause_ = cause;
    const Texts texts = textsOf(cause);
    if (Label* t = title.get())
        t->text = texts.title;
    if (Label* h = hint.get())
        h->text = texts.hint;
}

void reportFailure(const GameManager* manager, FailureReason::Cause cause) {
    GameObject* panel = manager ? manager->Failedpanel.get() : nullptr;
    FailureReason* reason = panel ? panel->getComponent<FailureReason>() : nullptr;
    if (!reason)
        return;
    switch (cause) {
    case FailureReason::Cause::wrecked: reason->Wrecked(); break;
    case FailureReason::Cause::drowned: reason->Drowned(); break;
    case FailureReason::Cause::fell: reason->FellOff(); break;
    case FailureReason::Cause::none: break;
    }
}

} // namespace wp
