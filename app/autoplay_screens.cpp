/*
 * Finds the tap that leads from the visible screen towards the next round. nextTap looks at which
 * panel is active and aims at its button; in the set-up pop-up it first brings the sliders and the
 * toggle to the requested options, one tap per call. lastSetUpTap_ remembers the control tapped
 * last, so a tap without the wanted effect is noticed on the next call. The caller must therefore
 * let a tap take effect before asking again. Lasting trouble goes to problem_ and stops further
 * taps, while inTheWay_ holds a passing obstacle for describe.
 */
#include "app/autoplay_screens.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "shell/pop_up_play.h"

namespace {

using engine::Element;
using engine::Vec2;

// {"PopUpPlay", "Image"} becomes "PopUpPlay/Image", for messages only.
std::string joined(const std::initializer_list<const char*>& path) {
    std::string text;
    for (const char* name : path) {
        text += (text.empty() ? "" : "/") + std::string(name);
    }
    return text;
}

// An initializer_list does not own its elements, but one initialised from braces at namespace
// scope keeps its array for the whole run.
const std::initializer_list<const char*> kMenu = {"PanelMenu"};
const std::initializer_list<const char*> kPlayButton = {"PanelMenu", "Content", "Menu",
                                                        "PlayButton"};
const std::initializer_list<const char*> kSetUp = {"PopUpPlay"};
const std::initializer_list<const char*> kStartButton = {"PopUpPlay", "Image", "StartButton"};
const std::initializer_list<const char*> kWinPanel = {"PanelWin"};
const std::initializer_list<const char*> kNextRoundButton = {"PanelWin", "panelBg",
                                                             "NextRoundButton"};

} // namespace

AutoplayScreens::AutoplayScreens(engine::Engine& engine, const AppOptions& options)
    : engine_(engine), options_(options) {}

Element* AutoplayScreens::find(const std::initializer_list<const char*>& path) const {
    Element* element = &engine_.root();
    for (const char* name : path) {
        // Once a name is not found, null is carried through the rest of the path.
        element = element != nullptr ? element->findChild(name) : nullptr;
    }
    return element;
}

bool AutoplayScreens::shown(const std::initializer_list<const char*>& path) const {
    const Element* element = find(path);
    return element != nullptr && element->activeInHierarchy();
}

bool AutoplayScreens::present() const {
    // Asks only whether the buttons exist; they may be hidden at this point.
    return find(kPlayButton) != nullptr && find(kStartButton) != nullptr;
}

bool AutoplayScreens::showsResult() const {
    return shown(kWinPanel);
}

void AutoplayScreens::fail(std::string what) {
    // The first problem is kept, since later ones may just follow from it.
    if (problem_.empty()) {
        problem_ = std::move(what);
    }
}

std::optional<Vec2> AutoplayScreens::tapAt(const Element& element, Vec2 point,
                                           const std::string& path) {
    const Element* hit = engine_.hitTest(point);
    // The point is usable only if the topmost hit is the element itself or something inside it.
    if (hit == &element || (hit != nullptr && hit->isDescendantOf(element))) {
        inTheWay_.clear();
        return point;
    }
    // This is no failure: whatever covers the element may go away, so the next call tries again.
    inTheWay_ = path + " is covered by " + (hit != nullptr ? "\"" + hit->name() + "\"" : "nothing");
    return std::nullopt;
}

std::optional<Vec2> AutoplayScreens::tapCentre(const std::initializer_list<const char*>& path) {
    const Element* element = find(path);
    if (element == nullptr || !element->activeInHierarchy()) {
        inTheWay_ = joined(path) + " is not shown";
        return std::nullopt;
    }
    return tapAt(*element, engine_.tapPointOf(*element), joined(path));
}

std::optional<Vec2> AutoplayScreens::nextTap() {
    if (!problem_.empty()) {
        return std::nullopt;
    }
    // The pop-up is checked before the other panels, so it takes precedence when the menu is
    // active behind it.
    if (shown(kSetUp)) {
        return setUpTap();
    }
    // Forgotten once the pop-up is gone. Otherwise the start button would still be the last tap
    // when the pop-up opens for another game, and setUpTap would report a failure at once.
    lastSetUpTap_ = nullptr;
    if (shown(kWinPanel)) {
        return tapCentre(kNextRoundButton);
    }
    if (shown(kMenu)) {
        return tapCentre(kPlayButton);
    }
    inTheWay_.clear();
    return std::nullopt;
}

std::optional<Vec2> AutoplayScreens::setUpTap() {
    // Seats first: moving that slider can move the computer count too.
    std::optional<Vec2> tap;
    // An option that was not given is skipped. For 4 seats on a slider showing 2, this call
    // returns the slider tap; the next call finds 4 and moves on to the computers.
    if (options_.seats && !settled(slider("PlayersSlider", *options_.seats), tap)) {
        return tap;
    }
    if (options_.computers && !settled(slider("ComputersSlider", *options_.computers), tap)) {
        return tap;
    }
    if (options_.replay && !settled(replayToggle(*options_.replay), tap)) {
        return tap;
    }
    const Element* start = find(kStartButton);
    // Reaching this point again with the start button as the last tap means the pop-up survived
    // it, so the run stops instead of tapping forever.
    if (start != nullptr && lastSetUpTap_ == start) {
        fail("autoplay: " + joined(kStartButton) + " was tapped and the set-up pop-up stays");
        return std::nullopt;
    }
    tap = tapCentre(kStartButton);
    // A covered or hidden button gives no tap and is not remembered, so it does not count as a
    // failed attempt.
    if (tap) {
        lastSetUpTap_ = start;
    }
    return tap;
}

bool AutoplayScreens::settled(const Step& step, std::optional<Vec2>& tap) {
    // tap is overwritten even when it is empty, so setUpTap returns nothing while the control is
    // blocked or has failed.
    tap = step.tap;
    return step.settled;
}

AutoplayScreens::Step AutoplayScreens::slider(const char* name, int wanted) {
    const std::string path = joined({"PopUpPlay", "Image", name});
    const Element* element = find({"PopUpPlay", "Image", name});
    const auto* control = element != nullptr ? element->getComponent<engine::Slider>() : nullptr;
    if (control == nullptr) {
        fail("autoplay: the set-up pop-up has no slider " + path);
        return {};
    }
    const auto value = static_cast<float>(wanted);
    // Exact comparison works for the small whole numbers used here, which float represents
    // exactly.
    if (control->value() == value) {
        return {true, std::nullopt};
    }
    // One tap has to be enough. A number the slider cannot show, such as one beyond its maximum,
    // ends here with the range in the message.
    if (lastSetUpTap_ == element) {
        fail("autoplay: " + path + " was tapped for " + std::to_string(wanted) + " and shows " +
             PopUpPlay::formatNumber(control->value()) + " (from " +
             PopUpPlay::formatNumber(control->minValue()) + " to " +
             PopUpPlay::formatNumber(control->maxValue()) + ")");
        return {};
    }
    return tapControl(*element, control->pointFor(value), path);
}

AutoplayScreens::Step AutoplayScreens::replayToggle(bool wanted) {
    const std::string path = joined({"PopUpPlay", "Image", "ReplayToggle"});
    const Element* element = find({"PopUpPlay", "Image", "ReplayToggle"});
    const auto* control = element != nullptr ? element->getComponent<engine::Toggle>() : nullptr;
    if (control == nullptr) {
        fail("autoplay: the set-up pop-up has no toggle " + path);
        return {};
    }
    // It starts from the stored setting: tapped only when that is not what is asked.
    if (control->isOn() == wanted) {
        return {true, std::nullopt};
    }
    // The toggle is not tapped a second time, as that could undo a change that merely came late.
    if (lastSetUpTap_ == element) {
        fail("autoplay: " + path + " was tapped and stays " + (control->isOn() ? "on" : "off"));
        return {};
    }
    return tapControl(*element, engine_.tapPointOf(*element), path);
}

AutoplayScreens::Step AutoplayScreens::tapControl(const Element& element, Vec2 point,
                                                  const std::string& path) {
    Step step{false, tapAt(element, point, path)};
    // Only a tap that is really handed out is remembered; a blocked one may be tried again without
    // being taken for a failure.
    if (step.tap) {
        lastSetUpTap_ = &element;
    }
    return step;
}

std::string AutoplayScreens::describe() const {
    std::string text = "screens shown:";
    for (const auto* screen :
         {"PanelMenu", "PopUpPlay", "PanelPlay", "PanelWin", "PopUpRestart", "HelpScreen"}) {
        // A screen is listed only if it is active in the hierarchy, so several names can appear
        // when panels overlap.
        if (shown({screen})) {
            text += std::string(" ") + screen;
        }
    }
    if (!inTheWay_.empty()) {
        text += "; " + inTheWay_;
    }
    return text;
}
