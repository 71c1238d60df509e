// The scenario runner's commands.
#include "app/runner/scenario_runner.h"

#include "app/backend_choice.h"
#include "app/runner/script_values.h"
#include "platform/ads.h"
#include "platform/android.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/replay.h"
#include "platform/sdk_log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/web.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <istream>
#include <ostream>

namespace wp {
namespace {

using Error = ScenarioRunner::CommandError;

// Frames the runner runs at most while it waits for a scene (a minute of real time).
constexpr int sceneWaitLimit = 3600;

// What resolve makes of CLASS.MEMBER. The member is a view into the caller's text, so a Target
// must not outlive that text.
struct Target {
    Component* component = nullptr; // null for a static field
    const ClassInfo* info = nullptr;
    std::string_view member;
};

// Splits at the first dot, so "A.b.c" means member "b.c" of class A. A live component supplies its
// own class info; without one the registered class is used, which lets static fields be reached
// while no such component exists. On return info is not null, but component may be.
Target resolve(Engine& engine, std::string_view target) {
    const auto dot = target.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size())
        throw Error("expected CLASS.MEMBER, got \"" + std::string(target) + "\"");
    const std::string_view className = target.substr(0, dot);
    Target t;
    t.member = target.substr(dot + 1);
    t.component = engine.findFirstByClass(className);
    t.info = t.component ? &t.component->classInfo() : ClassInfo::find(className);
    if (!t.info)
        throw Error("unknown class " + std::string(className));
    return t;
}

// Completes the check that resolve leaves open: a null component is accepted for a static field
// and refused for any other, so callers can hand t.component straight to the field's accessors.
const FieldInfo& fieldOf(const Target& t, std::string_view target) {
    const FieldInfo* f = t.info->field(t.member);
    if (!f)
        throw Error(std::string(t.info->name()) + " has no field " + std::string(t.member));
    if (!f->isStatic && !t.component)
        throw Error("no live " + std::string(target.substr(0, target.find('.'))) + " component");
    return *f;
}

// A field without getRef is a plain one and is refused. The reference itself may be null, which
// the callers have to handle.
Object* referenceOf(Engine& engine, std::string_view target) {
    const Target t = resolve(engine, target);
    const FieldInfo& f = fieldOf(t, target);
    if (!f.getRef)
        throw Error(std::string(target) + " is not a reference field");
    return f.getRef(t.component);
}

// Accepts a reference to the widget itself, to a game object or to another component of the
// widget's object, tried in that order. A null reference fails every cast and ends in the "is
// empty" message.
template <class W>
W* widgetOf(Object* o, std::string_view target, std::string_view what) {
    if (auto* w = dynamic_cast<W*>(o))
        return w;
    GameObject* object = dynamic_cast<GameObject*>(o);
    if (!object)
        if (auto* c = dynamic_cast<Component*>(o))
            object = &c->gameObject();
    if (object)
        if (W* w = object->getComponent<W>())
            return w;
    throw Error(std::string(target) + (o ? " refers to no " : " is empty, not a ") + std::string(what));
}

// Cuts the first word off rest and returns it as a view into the same text. The blanks after the
// word stay in rest, so callers trim it before using it as an argument.
std::string_view nextWord(std::string_view& rest) {
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

// Also drops a carriage return, so scripts with CRLF line ends work; nextWord does not treat it as
// a blank and would keep it in the last word.
std::string_view trimmed(std::string_view s) {
    const auto start = s.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
        return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(start, end - start + 1);
}

// `#` starts a comment at the start of a line or after a blank, except in a build index (#3).
std::string_view withoutComment(std::string_view line) {
    // For "scene #3 # go" the first # follows a blank but has a digit after it, so it stays, and
    // the second one cuts the line to "scene #3 ". A # inside a word, as in "a#b", stays too,
    // while "#3 go" at the start of a line is a comment.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#' || (i > 0 && line[i - 1] != ' ' && line[i - 1] != '\t'))
            continue;
        const bool buildIndex = i > 0 && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
        if (!buildIndex)
            return line.substr(0, i);
    }
    return line;
}

enum class LineRead { line, end, tooLong };

// The next line without its newline; reads at most maxLineBytes + 1 bytes of a longer one.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer)
        return LineRead::end;
    // After the first pass `any` is true, which tells a last line without a newline (returned as a
    // line) from the plain end of the input. An empty line returns as a line as well, so line
    // numbers stay right.
    for (bool any = false;; any = true) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            return any ? LineRead::line : LineRead::end;
        if (c == '\n')
            return LineRead::line;
        // Tested after the newline, so a line of exactly maxLineBytes still passes. The rest of a
        // longer line is left unread in the buffer, so the caller must not go on reading as if a
        // new line began there.
        if (line.size() == ScenarioRunner::maxLineBytes)
            return LineRead::tooLong;
        line.push_back(static_cast<char>(c));
    }
}

// The first maxEchoCharacters characters (UTF-8) of a message, and "..." when it went on.
std::string cutEcho(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. The cut falls where
        // character 201 would start, so no character is split, and a text of exactly 200
        // characters comes back whole.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == ScenarioRunner::maxEchoCharacters)
            return std::string(text.substr(0, i)) + "...";
    }
    return std::string(text);
}

} // namespace

// Keeps references to the engine and both streams, which must outlive the runner.
ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

bool ScenarioRunner::run(std::istream& script, std::string_view scriptName) {
    std::string line;
    int number = 0;
    for (LineRead read; (read = readLine(script, line)) != LineRead::end;) {
        ++number;
        // Catches any standard exception, not just CommandError, so a failure thrown from the
        // game's code is also reported with its script line.
        try {
            if (read == LineRead::tooLong)
                throw CommandError("the line is longer than 1 MiB (" + std::to_string(maxLineBytes) + " bytes)");
            execute(line);
        } catch (const std::exception& e) {
            // The results printed so far go out before the message, which keeps the two in order
            // when both streams end in the same place.
            out_.flush();
            err_ << scriptName << ":" << number << ": " << cutEcho(e.what()) << "\n";
            return false;
        }
    }
    return true;
}

// A pending back press is handed over right before the tick, so that this frame sees it. It is a
// flag and not a count: two back commands with no frame between them give one press.
void ScenarioRunner::frame() {
    const auto frameEnd = std::chrono::steady_clock::now() + std::chrono::duration<float>(frameSeconds);
    if (backPending_) {
        engine_.input().pressBack();
        backPending_ = false;
    }
    engine_.tick(frameSeconds);
    // Frames run flat out, but a transfer in flight gets the frame's real time on the network,
    // and a picture decoding on the pictures' worker gets it too, as do the replays' saves and
    // look-ups.
    const auto end = std::chrono::time_point_cast<std::chrono::steady_clock::duration>(frameEnd);
    engine_.web().waitForNetwork(end);
    waitForPictures(end);
    // The replay library is optional here: findExtension may give null, and then there is nothing
    // to wait for.
    if (ReplayLibrary* replays = engine_.findExtension<ReplayLibrary>())
        replays->waitUntilIdle(end);
}

void ScenarioRunner::execute(std::string_view line) {
    line = withoutComment(line);
    std::string_view rest = trimmed(line);
    // An empty line or one with just a comment succeeds without running a frame.
    if (rest.empty())
        return;
    const std::string_view command = nextWord(rest);
    rest = trimmed(rest);

    if (command == "frame") {
        const int n = rest.empty() ? 1 : parseFrameCount(rest);
        for (int i = 0; i < n; ++i)
            frame();
    } else if (command == "wait") {
        const float seconds = parseSeconds(rest, "seconds");
        // Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31. The small deduction keeps
        // a rounding error in the division from adding a frame, so 0.5 s stays at 30, and 0 s
        // gives none. The limit in parseSeconds keeps the result within an int.
        const int n = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4));
        for (int i = 0; i < n; ++i)
            frame();
    } else if (command == "scene") {
        loadAndWait(rest, false);
    } else if (command == "open") {
        loadAndWait(rest, true);
    } else if (command == "set") {
        const std::string_view target = nextWord(rest);
        set(target, trimmed(rest));
    } else if (command == "call") {
        const std::string_view target = nextWord(rest);
        call(target, trimmed(rest));
    } else if (command == "press") {
        press(rest);
    } else if (command == "back") {
        // Takes effect in the next frame() call, so a script needs a command that runs frames
        // after it.
        backPending_ = true;
    } else if (command == "host") {
        const std::string_view target = nextWord(rest);
        const auto dot = target.find('.');
        if (dot == std::string_view::npos)
            throw Error("expected OBJECT.OPERATION, got \"" + std::string(target) + "\"");
        engine_.extension<AndroidInterop>().sendMessage(target.substr(0, dot), target.substr(dot + 1), trimmed(rest));
    } else if (command == "store") {
        store(rest);
    } else if (command == "reach") {
        engine_.app().reachability = parseReachability(rest);
    } else if (command == "ads") {
        try {
            // Errors of other types are turned into CommandError, which is what execute promises
            // its callers.
            useAds(engine_, rest);
        } catch (const std::exception& e) { // a bad rule, or no Java virtual machine
            throw Error(e.what());
        }
    } else if (command == "autoplay") {
        // Negative stands for "no limit given"; parseSeconds refuses negative numbers, so a script
        // cannot pass one itself.
        const float maxSeconds = rest.empty() ? -1.0f : parseSeconds(rest, "seconds");
        if (!autoplay_)
            throw Error("autoplay: no level is loaded");
        // The driver advances the game through frame(), so its frames handle a pending back press
        // and the waits just as those of other commands do.
        autoplay_(engine_, maxSeconds, [this] { frame(); });
    } else if (command == "print") {
        print(rest);
    } else {
        throw Error("unknown command " + std::string(command));
    }
}

// Turns a name or #INDEX into a known scene name before it asks for the load, so a mistyped name
// fails at once and not after the whole wait.
void ScenarioRunner::loadAndWait(std::string_view name, bool additive) {
    if (name.empty())
        throw Error("expected a scene name or #INDEX");
    std::string sceneName(name);
    if (name.front() == '#') {
        const int index = parseInt(name.substr(1), "build index");
        if (index < 0 || index >= engine_.sceneCount())
            throw Error("no scene with build index " + std::to_string(index));
        sceneName = engine_.sceneNameAt(index);
    }
    if (engine_.buildIndexOf(sceneName) < 0)
        throw Error("unknown scene " + sceneName);
    // An additive scene counts as opened once its load is applied (it may close itself at once).
    const std::uint64_t loadsBefore = engine_.loadsApplied() + engine_.loadPendingCount();
    const auto isLoaded = [&] {
        if (additive)
            return engine_.loadsApplied() > loadsBefore;
        // The name alone is not enough: when the active scene is loaded again it matches from the
        // start, and the pending load shows that the new one is not there yet.
        return engine_.activeSceneName() == sceneName && !engine_.loadPending();
    };
    if (additive)
        engine_.loadSceneAdditive(sceneName);
    else
        engine_.loadScene(sceneName);
    for (int i = 0; i < sceneWaitLimit; ++i) {
        // The frame comes before the test, since the ticks are what let the requested load go
        // through; every scene command therefore runs at least one frame.
        frame();
        if (isLoaded())
            return;
    }
    throw Error("scene " + sceneName + " did not open");
}

// The button of the first active object on the path (names joined by "/", each a child of the one
// before), clicked as the player clicks it: nothing happens while it is not interactable.
void ScenarioRunner::press(std::string_view path) {
    if (path.empty())
        throw Error("expected the name of a button's object");
    const std::string text(path);
    GameObject* object = nullptr;
    // For "Menu/Play" the first pass finds "Menu" through the engine and sets start to 5; the
    // second looks for its child "Play" and sets start to 10, past the end at 9. A missing step
    // leaves object null, which gives the error below.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        const std::string name = text.substr(start, slash - start);
        object = start == 0 ? engine_.find(name) : object->findChild(name);
        if (!object)
            break;
        start = slash + 1;
    }
    Button* button = object ? object->getComponent<Button>() : nullptr;
    // A hidden or disabled button is an error, so a script notices that it is on the wrong screen.
    if (!button || !button->isActiveAndEnabled())
        throw Error("no button " + text + " on the screen");
    button->click();
}

void ScenarioRunner::set(std::string_view target, std::string_view text) {
    const Target t = resolve(engine_, target);
    const FieldInfo& f = fieldOf(t, target);
    if (!f.set)
        throw Error(std::string(target) + " is not a plain field");
    // The text is parsed before the setter runs, so a bad value leaves the field as it was. For a
    // static field the component passed may be null.
    f.set(t.component, parseValue(text, f.kind));
}

// Operations need a live component, so there is no fallback to the registered class as in resolve;
// the lookup in ClassInfo just picks the fitting message.
void ScenarioRunner::call(std::string_view target, std::string_view argument) {
    const auto dot = target.find('.');
    if (dot == std::string_view::npos)
        throw Error("expected CLASS.OPERATION, got \"" + std::string(target) + "\"");
    const std::string_view className = target.substr(0, dot);
    Component* component = engine_.findFirstByClass(className);
    if (!component)
        throw Error(ClassInfo::find(className) ? "no live " + std::string(className) + " component"
                                               : "unknown class " + std::string(className));
    const OperationInfo* op = component->classInfo().operation(target.substr(dot + 1));
    if (!op)
        throw Error(std::string(className) + " has no operation " + std::string(target.substr(dot + 1)));
    // Checked here because parseValue ignores the text for kind none and would silently drop the
    // argument.
    if (op->argument == ValueKind::none && !argument.empty())
        throw Error(std::string(target) + " takes no argument");
    op->call(*component, parseValue(argument, op->argument));
}

void ScenarioRunner::store(std::string_view rest) {
    const std::string_view verb = nextWord(rest);
    if (verb == "clear") {
        engine_.store().deleteAll();
        return;
    }
    if (verb != "set")
        throw Error("expected store set KEY int|text VALUE, or store clear");
    const std::string_view key = nextWord(rest);
    const std::string_view type = nextWord(rest);
    // Everything after the type, inner blanks included: "store set name text Red Car" stores "Red
    // Car". An empty text is accepted, an empty int is refused by parseInt.
    const std::string_view value = trimmed(rest);
    if (key.empty())
        throw Error("store set: missing key");
    if (type == "int")
        engine_.store().setInt(key, parseInt(value, "integer"));
    else if (type == "text")
        engine_.store().setString(key, value);
    else
        throw Error("store set: type must be int or text");
}

void ScenarioRunner::print(std::string_view what) {
    // The whole request is the label, so "print store Graphics" writes "store Graphics = " and the
    // value.
    const auto emit = [&](const std::string& value) { out_ << what << " = " << value << "\n"; };
    std::string_view rest = what;
    const std::string_view kind = nextWord(rest);
    const std::string_view argument = trimmed(rest);

    // Emits what was added since the last print of the same kind. `seen` refers to one of the
    // runner's members and so survives between commands; this relies on the lists growing at their
    // end.
    const auto stream = [&](const std::vector<std::string>& lines, std::size_t& seen) {
        for (; seen < lines.size(); ++seen)
            emit(lines[seen]);
    };

    if (kind == "scene") {
        emit(engine_.activeSceneName());
    } else if (kind == "scenes") {
        std::string names;
        for (const auto& s : engine_.loadedScenes())
            names += (names.empty() ? "" : ",") + s->name();
        emit(names);
    } else if (kind == "timescale") {
        emit(formatValue(engine_.time().timeScale));
    } else if (kind == "store") {
        const auto value = engine_.store().lookup(argument);
        // A missing key is a printable result and not a failure, so a script can check that
        // something was not stored.
        if (!value)
            emit("<missing>");
        else if (const auto* i = std::get_if<std::int32_t>(&*value))
            emit(std::to_string(*i));
        else
            emit(std::get<std::string>(*value));
    } else if (kind == "value") {
        const Target t = resolve(engine_, argument);
        const FieldInfo& f = fieldOf(t, argument);
        if (!f.get)
            throw Error(std::string(argument) + " is not a plain field");
        emit(formatValue(f.get(t.component)));
    } else if (kind == "text") {
        emit(widgetOf<Label>(referenceOf(engine_, argument), argument, "label")->text);
    } else if (kind == "fill") {
        emit(
            formatValue(widgetOf<FilledImage>(referenceOf(engine_, argument), argument, "filled image")->fillAmount()));
    } else if (kind == "active") {
        // A null reference prints false, and a component is judged by its game object's state in
        // the hierarchy, not by whether the component itself is enabled.
        Object* o = referenceOf(engine_, argument);
        GameObject* object = dynamic_cast<GameObject*>(o);
        if (!object)
            if (auto* c = dynamic_cast<Component*>(o))
                object = &c->gameObject();
        emit(object && object->activeInHierarchy() ? "true" : "false");
    } else if (kind == "log") {
        // Follows the same rule as stream, with a loop of its own because each entry needs its
        // level in front; whatever is not info prints as an error.
        const auto& lines = log::lines();
        for (; logSeen_ < lines.size(); ++logSeen_)
            emit(std::string(lines[logSeen_].level == log::Level::info ? "info: " : "error: ") + lines[logSeen_].text);
    } else if (kind == "host") {
        stream(engine_.extension<AndroidInterop>().hostMessages(), hostSeen_);
    } else if (kind == "ads") {
        stream(engine_.extension<SdkLog>().lines(), adsSeen_);
    } else if (kind == "urls") {
        stream(engine_.app().openedUrls(), urlsSeen_);
    } else if (kind == "web") {
        stream(engine_.web().requestedUrls(), webSeen_);
    } else if (kind == "quit") {
        emit(engine_.app().quitRequested() ? "true" : "false");
    } else if (kind == "files") {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code the iterator does not throw on a folder it cannot open but equals the
        // end, so nothing is printed.
        for (const auto& entry : std::filesystem::directory_iterator(engine_.app().dataPath, ec)) {
            const std::string name = entry.path().filename().string();
            if (!Store::ownsFile(name) && !log::ownsFile(name) && name != ReplayLibrary::folderName)
                names.push_back(name);
        }
        // Directory order is unspecified; sorting makes the output repeatable.
        std::sort(names.begin(), names.end());
        for (const std::string& n : names)
            emit(n);
    } else if (auto it = printTargets_.find(kind); it != printTargets_.end()) {
        // Looked up after the built-in kinds, so an added target with one of their names is never
        // reached.
        it->second(emit);
    } else {
        throw Error("unknown print target " + std::string(kind));
    }
}

} // namespace wp
