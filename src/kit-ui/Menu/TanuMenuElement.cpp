/*
 * Builds menu elements whose titles, tests, actions and submenu contents are stored as callbacks,
 * and runs them when a menu asks. The factories fill in the fields that suit their kind and leave
 * the rest null, and the accessors read null as a default: an empty title, shown, enabled, no
 * action, no elements. The language submenu is built from these same factories, so opening it
 * makes a fresh list from the language state of that moment.
 */
#include "kit-ui/Menu/TanuMenuElement.h"

#include "kit/Localization/TanuText.h"

namespace tanu::kit::ui {
namespace {
// Wraps a callback so that copies of an element point to one function object. An empty callback
// becomes a null pointer, which is what lets `hasEnabledTest()` and `hasHiddenTest()` tell "no
// test given" from a test that answers false.
template <typename F> std::shared_ptr<const F> share(F f)
{
    return f ? std::make_shared<const F>(std::move(f)) : nullptr;
}
} // namespace

TanuMenuElement TanuMenuElement::item(Text title, std::string keyEquivalent, Qt::KeyboardModifiers modifiers,
                                      Test isEnabled, Test isHidden, bool skipWhenEditingText, Action action)
{
    TanuMenuElement e;
    e.kind_ = Kind::item;
    e.title_ = share(std::move(title));
    e.keyEquivalent_ = std::move(keyEquivalent);
    e.modifiers_ = modifiers;
    e.isEnabled_ = share(std::move(isEnabled));
    e.isHidden_ = share(std::move(isHidden));
    e.skipWhenEditingText_ = skipWhenEditingText;
    e.action_ = share(std::move(action));
    return e;
}

TanuMenuElement TanuMenuElement::divider(Test isHidden)
{
    TanuMenuElement e;
    e.kind_ = Kind::divider;
    e.isHidden_ = share(std::move(isHidden));
    return e;
}

TanuMenuElement TanuMenuElement::submenu(Text title, Items items)
{
    TanuMenuElement e;
    e.kind_ = Kind::submenu;
    e.title_ = share(std::move(title));
    e.items_ = share(std::move(items));
    return e;
}

std::string TanuMenuElement::title() const
{
    return title_ ? (*title_)() : std::string();
}

bool TanuMenuElement::isHidden() const
{
    return isHidden_ && (*isHidden_)();
}

bool TanuMenuElement::isEnabled() const
{
    switch (kind_) {
    case Kind::item:
        // The hidden test is asked first, so the enabled test does not run while the item is
        // hidden.
        return !isHidden() && (!isEnabled_ || (*isEnabled_)());
    case Kind::submenu:
        return true;
    case Kind::divider:
        return false;
    }
    return false;
}

void TanuMenuElement::trigger() const
{
    if (kind_ == Kind::item && action_ && *action_)
        (*action_)();
}

std::vector<TanuMenuElement> TanuMenuElement::items() const
{
    return kind_ == Kind::submenu && items_ ? (*items_)() : std::vector<TanuMenuElement>{};
}

TanuMenuElement TanuMenuElement::languageSubmenu(std::function<TanuLanguage()> current,
                                                 std::function<void(TanuLanguage)> onSelect)
{
    // Held by shared pointer because the title and the list builder both need it after this
    // function returns. `current` must be callable, as it is called without a check; `onSelect`
    // may be empty.
    auto currentShared = std::make_shared<const std::function<TanuLanguage()>>(std::move(current));
    auto selectShared = std::make_shared<const std::function<void(TanuLanguage)>>(std::move(onSelect));
    const auto select = [selectShared](TanuLanguage language) {
        if (*selectShared)
            (*selectShared)(language);
    };
    return submenu(
        [currentShared] { return tanuText("Language", "Dil", (*currentShared)()); },
        [currentShared, select] {
            // One reading of the state for the whole list.
            const TanuLanguage inUse = (*currentShared)();
            const TanuLanguage system = TanuLanguage::systemResolved();
            const bool following = TanuLanguage::isFollowingSystem();
            std::vector<TanuMenuElement> list;
            // 1 system entry + 1 divider + 37 languages = 39.
            list.reserve(39);
            const std::string systemTitle = std::string(following ? checkMarkPrefix : "") +
                                            tanuText("System Language", "Sistem Dili", inUse) + " (" +
                                            std::string(system.nativeName()) + ")";
            // `select` runs inside the callback given to `applyFollowSystem`, and the system's
            // language is resolved again there instead of reusing `system`, which was read when
            // the list was made.
            list.push_back(item(
                [systemTitle] { return systemTitle; }, {}, Qt::NoModifier, {}, {}, false,
                [select] { TanuLanguage::applyFollowSystem([select] { select(TanuLanguage::systemResolved()); }); }));
            list.push_back(divider());
            for (const TanuLanguage language : TanuLanguage::sortedCases()) {
                // While the preference follows the system no language is marked, even the one in
                // use, so the mark stands on the system entry alone. With German chosen outright,
                // `following` is false and the mark moves to German.
                const std::string title =
                    std::string(!following && language == inUse ? checkMarkPrefix : "") + language.displayName();
                list.push_back(item([title] { return title; }, {}, Qt::NoModifier, {}, {}, false,
                                    [select, language] {
                                        // Stored before `onSelect` hears of it, so a handler that
                                        // reads the stored preference finds the new choice.
                                        TanuLanguage::setCurrent(language);
                                        select(language);
                                    }));
            }
            return list;
        });
}

TanuCustomMenu::TanuCustomMenu(TanuMenuElement::Text title, std::vector<TanuMenuElement> elements)
    : title(std::move(title)), elements(std::move(elements))
{
}

// Wraps the string in a callback that returns a copy at each call, so fixed and changing titles
// are read the same way.
TanuCustomMenu::TanuCustomMenu(std::string fixed, std::vector<TanuMenuElement> elements)
    : title([fixed = std::move(fixed)] { return fixed; }), elements(std::move(elements))
{
}

} // namespace tanu::kit::ui
