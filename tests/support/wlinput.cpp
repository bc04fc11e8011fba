// SPDX-License-Identifier: MIT
// A keyboard and a mouse for a Wayland compositor that has none: a virtual keyboard (the
// virtual-keyboard protocol) and a virtual pointer (wlroots' virtual-pointer protocol), both
// living as long as this process, taking their work from standard input, one command a line:
//   move X Y W H   the pointer to (X, Y) of a layout W by H logical pixels
//   click          the left button pressed and released where the pointer is
//   type TEXT      the characters of the rest of the line typed one by one
//   keys K...      each key pressed and released, xdotool's way: "Return", "ctrl+a", "space"
// and answers each with "ok" once the compositor has handled it, or "failed".
//
// One keyboard with one keymap for the whole session, as a person's: a keyboard that comes and
// goes, or changes its keymap, makes the compositor take the focus from the window and give it
// back, and keys sent meanwhile are lost. The keymap has a key for every printable ASCII
// character, the named keys the tests press, and the modifiers; another character or key name
// gets a key of its own, and the keymap is sent again once.
//
// Debian ships no client binding of these protocols, so their interfaces are described here as
// wayland-scanner would: the requests in order, each with its wire signature.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

namespace {

constexpr std::uint32_t kLeftButton = 0x110; // BTN_LEFT of the kernel's input codes
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kKeymapFormatXkbV1 = 1;
// xkb numbers keys from 8 up; the protocol sends them less 8, and a key 0 confuses some clients.
constexpr std::uint32_t kFirstKey = 1;
constexpr std::uint32_t kXkbKeyOffset = 8;

// Request opcodes.
constexpr std::uint32_t kPointerMotionAbsolute = 1;
constexpr std::uint32_t kPointerButton = 2;
constexpr std::uint32_t kPointerFrame = 4;
constexpr std::uint32_t kPointerDestroy = 8;
constexpr std::uint32_t kPointerManagerCreate = 0;
constexpr std::uint32_t kKeyboardKeymap = 0;
constexpr std::uint32_t kKeyboardKey = 1;
constexpr std::uint32_t kKeyboardModifiers = 2;
constexpr std::uint32_t kKeyboardDestroy = 3;
constexpr std::uint32_t kKeyboardManagerCreate = 0;

std::array<const wl_interface *, 5> noTypes {};
std::array<wl_message, 9> pointerRequests {{
    {"motion", "uff", noTypes.data()},
    {"motion_absolute", "uuuuu", noTypes.data()},
    {"button", "uuu", noTypes.data()},
    {"axis", "uuf", noTypes.data()},
    {"frame", "", noTypes.data()},
    {"axis_source", "u", noTypes.data()},
    {"axis_stop", "uu", noTypes.data()},
    {"axis_discrete", "uufi", noTypes.data()},
    {"destroy", "", noTypes.data()},
}};
const wl_interface pointerInterface {
    "zwlr_virtual_pointer_v1", 1, pointerRequests.size(), pointerRequests.data(), 0, nullptr};
std::array<const wl_interface *, 2> createPointerTypes {&wl_seat_interface, &pointerInterface};
std::array<wl_message, 2> pointerManagerRequests {{
    {"create_virtual_pointer", "?on", createPointerTypes.data()},
    {"destroy", "", noTypes.data()},
}};
const wl_interface pointerManagerInterface {"zwlr_virtual_pointer_manager_v1", 1,
    pointerManagerRequests.size(), pointerManagerRequests.data(), 0, nullptr};

std::array<wl_message, 4> keyboardRequests {{
    {"keymap", "uhu", noTypes.data()},
    {"key", "uuu", noTypes.data()},
    {"modifiers", "uuuu", noTypes.data()},
    {"destroy", "", noTypes.data()},
}};
const wl_interface keyboardInterface {
    "zwp_virtual_keyboard_v1", 1, keyboardRequests.size(), keyboardRequests.data(), 0, nullptr};
std::array<const wl_interface *, 2> createKeyboardTypes {&wl_seat_interface, &keyboardInterface};
std::array<wl_message, 1> keyboardManagerRequests {{
    {"create_virtual_keyboard", "on", createKeyboardTypes.data()},
}};
const wl_interface keyboardManagerInterface {"zwp_virtual_keyboard_manager_v1", 1,
    keyboardManagerRequests.size(), keyboardManagerRequests.data(), 0, nullptr};

struct Globals
{
    wl_seat *seat = nullptr;
    wl_proxy *pointerManager = nullptr;
    wl_proxy *keyboardManager = nullptr;
};

void onGlobal(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
    std::uint32_t /*version*/)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat
            = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, pointerManagerInterface.name) == 0)
        globals->pointerManager = static_cast<wl_proxy *>(
            wl_registry_bind(registry, name, &pointerManagerInterface, 1));
    else if (std::strcmp(interface, keyboardManagerInterface.name) == 0)
        globals->keyboardManager = static_cast<wl_proxy *>(
            wl_registry_bind(registry, name, &keyboardManagerInterface, 1));
}

void onGlobalRemove(void * /*data*/, wl_registry * /*registry*/, std::uint32_t /*name*/) { }

const wl_registry_listener kRegistryListener {onGlobal, onGlobalRemove};

std::uint32_t now()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::uint32_t>(time.tv_sec * 1000 + time.tv_nsec / 1'000'000);
}

// A keysym's name for the keymap: a character as "U" and its code point, which xkbcommon reads
// as the character's own keysym.
std::string characterKeysym(char32_t character)
{
    std::array<char, 16> name {};
    std::snprintf(name.data(), name.size(), "U%04X", static_cast<unsigned>(character));
    return name.data();
}

std::vector<char32_t> decodeUtf8(const std::string &text)
{
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t character = length == 1 ? lead
            : length == 2                ? lead & 0x1FU
            : length == 3                ? lead & 0x0FU
                                         : lead & 0x07U;
        for (int k = 1; k < length && i + k < text.size(); ++k)
            character = (character << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        characters.push_back(character);
        i += static_cast<std::size_t>(length);
    }
    return characters;
}

struct Modifier
{
    const char *name; // xdotool's
    const char *keysym;
    const char *xkbName;
    std::uint32_t mask; // of xkb's real modifiers
};
constexpr std::array<Modifier, 4> kModifiers {{
    {"shift", "Shift_L", "Shift", 1U << 0U},
    {"ctrl", "Control_L", "Control", 1U << 2U},
    {"alt", "Alt_L", "Mod1", 1U << 3U},
    {"super", "Super_L", "Mod4", 1U << 6U},
}};

const Modifier *modifierNamed(const std::string &name)
{
    const auto *found = std::find_if(kModifiers.begin(), kModifiers.end(),
        [&name](const Modifier &modifier) { return name == modifier.name; });
    return found == kModifiers.end() ? nullptr : found;
}

class Keyboard
{
public:
    explicit Keyboard(wl_display *display, wl_proxy *keyboard)
        : display(display)
        , keyboard(keyboard)
    {
        for (char32_t c = 0x20; c < 0x7F; ++c)
            keysyms.push_back(characterKeysym(c));
        constexpr std::array named {"Return", "KP_Enter", "Tab", "BackSpace", "Delete", "Escape",
            "Home", "End", "Left", "Right", "Up", "Down", "F4"};
        keysyms.insert(keysyms.end(), named.begin(), named.end());
        std::transform(kModifiers.begin(), kModifiers.end(), std::back_inserter(keysyms),
            [](const Modifier &modifier) { return std::string(modifier.keysym); });
    }

    bool sendKeymap()
    {
        std::string map = "xkb_keymap {\nxkb_keycodes \"(unnamed)\" {\nminimum = 8;\nmaximum = "
            + std::to_string(keysyms.size() + kFirstKey + kXkbKeyOffset) + ";\n";
        for (std::size_t i = 0; i < keysyms.size(); ++i)
            map += "<K" + std::to_string(i) + "> = " + std::to_string(i + kFirstKey + kXkbKeyOffset)
                + ";\n";
        map += "};\nxkb_types \"(unnamed)\" { include \"complete\" };\n"
               "xkb_compatibility \"(unnamed)\" { include \"complete\" };\n"
               "xkb_symbols \"(unnamed)\" {\n";
        for (std::size_t i = 0; i < keysyms.size(); ++i)
            map += "key <K" + std::to_string(i) + "> {[ " + keysyms[i] + " ]};\n";
        for (const Modifier &modifier : kModifiers)
            map += std::string("modifier_map ") + modifier.xkbName + " { <K"
                + std::to_string(index(modifier.keysym)) + "> };\n";
        map += "};\n};\n";

        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd < 0)
            return false;
        const std::size_t size = map.size() + 1; // with its terminating NUL
        const bool written = write(fd, map.c_str(), size) == static_cast<ssize_t>(size);
        if (written)
            wl_proxy_marshal_flags(keyboard, kKeyboardKeymap, nullptr, 1, 0, kKeymapFormatXkbV1, fd,
                static_cast<std::uint32_t>(size));
        close(fd);
        return written && wl_display_roundtrip(display) >= 0;
    }

    // The key of a keysym's name, one added (and the keymap sent again) if there is none yet.
    std::size_t keyFor(const std::string &keysym)
    {
        std::size_t found = index(keysym);
        if (found == keysyms.size()) {
            keysyms.push_back(keysym);
            keymapChanged = true;
        }
        return found;
    }

    bool flushKeymap()
    {
        if (!keymapChanged)
            return true;
        keymapChanged = false;
        return sendKeymap();
    }

    bool press(std::size_t key, std::uint32_t state)
    {
        wl_proxy_marshal_flags(keyboard, kKeyboardKey, nullptr, 1, 0, now(),
            static_cast<std::uint32_t>(key + kFirstKey), state);
        return wl_display_roundtrip(display) >= 0;
    }

    bool tap(std::size_t key) { return press(key, kPressed) && press(key, kReleased); }

    // A virtual keyboard's keys change no modifier in the compositor: the keyboard says which
    // are down itself, as the modifier's key goes down and up.
    bool hold(const Modifier &modifier, bool down)
    {
        const std::size_t key = index(modifier.keysym);
        heldModifiers = down ? heldModifiers | modifier.mask : heldModifiers & ~modifier.mask;
        if (down && !press(key, kPressed))
            return false;
        wl_proxy_marshal_flags(
            keyboard, kKeyboardModifiers, nullptr, 1, 0, heldModifiers, 0U, 0U, 0U);
        if (wl_display_roundtrip(display) < 0)
            return false;
        return down || press(key, kReleased);
    }

    void destroy()
    {
        wl_proxy_marshal_flags(keyboard, kKeyboardDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    }

private:
    std::size_t index(const std::string &keysym) const
    {
        return static_cast<std::size_t>(
            std::find(keysyms.begin(), keysyms.end(), keysym) - keysyms.begin());
    }

    wl_display *display;
    wl_proxy *keyboard;
    std::vector<std::string> keysyms;
    bool keymapChanged = false;
    std::uint32_t heldModifiers = 0;
};

// A key of xdotool's naming: one character stands for itself, anything longer is a keysym's
// name ("Return", "space").
std::string keysymOf(const std::string &name)
{
    const std::vector<char32_t> characters = decodeUtf8(name);
    return characters.size() == 1 ? characterKeysym(characters.front()) : name;
}

bool pressCombination(Keyboard &keyboard, const std::string &combination)
{
    std::vector<std::string> parts;
    std::istringstream split(combination);
    for (std::string part; std::getline(split, part, '+');)
        parts.push_back(part);
    if (parts.empty())
        return false;
    std::vector<const Modifier *> held;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const Modifier *modifier = modifierNamed(parts[i]);
        if (!modifier)
            return false;
        held.push_back(modifier);
    }
    const std::size_t key = keyboard.keyFor(keysymOf(parts.back()));
    if (!keyboard.flushKeymap())
        return false;
    if (!std::all_of(held.begin(), held.end(),
            [&keyboard](const Modifier *modifier) { return keyboard.hold(*modifier, true); }))
        return false;
    bool ok = keyboard.tap(key);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        ok = keyboard.hold(**it, false) && ok;
    return ok;
}

void pointerButton(wl_proxy *pointer, std::uint32_t state)
{
    wl_proxy_marshal_flags(pointer, kPointerButton, nullptr, 1, 0, now(), kLeftButton, state);
    wl_proxy_marshal_flags(pointer, kPointerFrame, nullptr, 1, 0);
}

bool handle(const std::string &line, wl_display *display, wl_proxy *pointer, Keyboard &keyboard)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!(words >> x >> y >> width >> height) || width == 0 || height == 0)
            return false;
        wl_proxy_marshal_flags(
            pointer, kPointerMotionAbsolute, nullptr, 1, 0, now(), x, y, width, height);
        wl_proxy_marshal_flags(pointer, kPointerFrame, nullptr, 1, 0);
        return wl_display_roundtrip(display) >= 0;
    }
    if (command == "click") {
        pointerButton(pointer, kPressed);
        // A press and its release in one frame of the compositor's may look like no click.
        if (wl_display_roundtrip(display) < 0)
            return false;
        pointerButton(pointer, kReleased);
        return wl_display_roundtrip(display) >= 0;
    }
    if (command == "type") {
        const std::string text = line.size() > 5 ? line.substr(5) : std::string();
        const std::vector<char32_t> characters = decodeUtf8(text);
        std::vector<std::size_t> keys;
        std::transform(characters.begin(), characters.end(), std::back_inserter(keys),
            [&keyboard](
                char32_t character) { return keyboard.keyFor(characterKeysym(character)); });
        if (!keyboard.flushKeymap())
            return false;
        return std::all_of(
            keys.begin(), keys.end(), [&keyboard](std::size_t key) { return keyboard.tap(key); });
    }
    if (command == "keys") {
        for (std::string combination; words >> combination;) {
            if (!pressCombination(keyboard, combination))
                return false;
        }
        return true;
    }
    return false;
}

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "wlinput: no Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.pointerManager || !globals.keyboardManager) {
        std::cerr << "wlinput: the compositor offers no virtual keyboard and pointer\n";
        wl_display_disconnect(display);
        return 1;
    }
    wl_proxy *pointer = wl_proxy_marshal_flags(globals.pointerManager, kPointerManagerCreate,
        &pointerInterface, 1, 0, globals.seat, nullptr);
    Keyboard keyboard(display,
        wl_proxy_marshal_flags(globals.keyboardManager, kKeyboardManagerCreate, &keyboardInterface,
            1, 0, globals.seat, nullptr));
    if (!keyboard.sendKeymap()) {
        std::cerr << "wlinput: the keymap was not taken\n";
        wl_display_disconnect(display);
        return 1;
    }
    std::cout << "ready" << std::endl;

    int status = 0;
    for (std::string line; std::getline(std::cin, line);) {
        const bool done = handle(line, display, pointer, keyboard);
        std::cout << (done ? "ok" : "failed") << std::endl;
        if (!done)
            status = 1;
    }
    keyboard.destroy();
    wl_proxy_marshal_flags(pointer, kPointerDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
