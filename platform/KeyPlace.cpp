#include "platform/KeyPlace.h"

#include <QChar>
#include <QKeyEvent>
#include <QtDebug>

#include <xkbcommon/xkbcommon.h>

namespace platform {
namespace {

// The US layout on a standard PC keyboard, compiled once from the system's
// keyboard data with the rules X servers and Wayland compositors use
// (evdev); no XKB_DEFAULT_* variable of the environment changes it.
class UsKeymap {
public:
    UsKeymap()
        : context_(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES))
    {
        if (context_) {
            const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
            keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        }
        if (!keymap_)
            qWarning("No US keyboard layout in the system's keyboard data (package xkb-data): "
                     "keys are read only as the active layout gives them");
    }
    ~UsKeymap()
    {
        xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    UsKeymap(const UsKeymap &) = delete;
    UsKeymap &operator=(const UsKeymap &) = delete;

    // The one keysym of the key's first level, or XKB_KEY_NoSymbol.
    xkb_keysym_t firstSymbol(quint32 keycode) const
    {
        if (!keymap_ || keycode < xkb_keymap_min_keycode(keymap_) || keycode > xkb_keymap_max_keycode(keymap_))
            return XKB_KEY_NoSymbol;
        const xkb_keysym_t *symbols = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap_, keycode, 0, 0, &symbols) != 1)
            return XKB_KEY_NoSymbol;
        return symbols[0];
    }

private:
    xkb_context *context_ = nullptr;
    xkb_keymap *keymap_ = nullptr;
};

const UsKeymap &Us()
{
    static const UsKeymap keymap;
    return keymap;
}

} // namespace

Qt::Key UsLayoutKey(quint32 keycode)
{
    const char32_t character = xkb_keysym_to_utf32(Us().firstSymbol(keycode));
    // The US layout types only ASCII; Qt names a character's key by the
    // character, a letter by its capital.
    if (character < U' ' || character > U'~')
        return Qt::Key_unknown;
    return static_cast<Qt::Key>(QChar::toUpper(character));
}

QKeyCombination KeyByPlace(const QKeyEvent &press)
{
    const int key = press.key();
    const bool latinLetter = key >= Qt::Key_A && key <= Qt::Key_Z;
    // Qt names the keys that type no character from Qt::Key_Escape on.
    const bool noCharacter = key >= Qt::Key_Escape && key != Qt::Key_unknown;
    if (latinLetter || noCharacter)
        return press.keyCombination();
    const Qt::Key atPlace = UsLayoutKey(press.nativeScanCode());
    if (atPlace == Qt::Key_unknown)
        return press.keyCombination();
    return QKeyCombination(press.modifiers(), atPlace);
}

} // namespace platform
