#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <Qt>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tanu::kit::ui {

// One element of a program's own part of the main menu: a command, a
// separator or a submenu. Titles and tests are callbacks that the menu asks
// again at every validation and opening, so the menu follows the language and
// the program's state. Copies share their callbacks. Main thread only.
class TanuMenuElement {
  public:
    enum class Kind { item, divider, submenu };
    using Text = std::function<std::string()>;
    using Test = std::function<bool()>;
    using Action = std::function<void()>;
    using Items = std::function<std::vector<TanuMenuElement>()>;

    // A command; `modifiers` apply only with a key equivalent. No enabled test
    // means enabled, no hidden test means shown; a hidden item is disabled too.
    static TanuMenuElement item(Text title, std::string keyEquivalent, Qt::KeyboardModifiers modifiers, Test isEnabled,
                                Test isHidden, bool skipWhenEditingText, Action action);
    static TanuMenuElement divider(Test isHidden = {});
    // A submenu whose elements are made anew each time it opens.
    static TanuMenuElement submenu(Text title, Items items);

    // The Language submenu: the system entry, a divider, the 37 languages by
    // English name, with a "✓ " mark on the chosen one (the system entry while
    // the preference follows the system). Choosing the system entry stores
    // "system" and tells `onSelect` the system's language inside the language
    // persistence guard; choosing a language stores it, then tells `onSelect`.
    static TanuMenuElement languageSubmenu(std::function<TanuLanguage()> current,
                                           std::function<void(TanuLanguage)> onSelect);

    // The mark that begins a chosen entry's title.
    static constexpr const char* checkMarkPrefix = "\u2713 ";

    Kind kind() const { return kind_; }
    std::string title() const;
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    Qt::KeyboardModifiers modifiers() const { return keyEquivalent_.empty() ? Qt::NoModifier : modifiers_; }
    bool isHidden() const;
    bool isEnabled() const;
    bool skipWhenEditingText() const { return skipWhenEditingText_; }
    bool hasEnabledTest() const { return isEnabled_ != nullptr; }
    bool hasHiddenTest() const { return isHidden_ != nullptr; }
    // Runs the item's action (nothing for other kinds).
    void trigger() const;
    // A submenu's elements, made now (empty for other kinds).
    std::vector<TanuMenuElement> items() const;

  private:
    TanuMenuElement() = default;

    Kind kind_ = Kind::item;
    std::shared_ptr<const Text> title_;
    std::string keyEquivalent_;
    Qt::KeyboardModifiers modifiers_ = Qt::NoModifier;
    std::shared_ptr<const Test> isEnabled_;
    std::shared_ptr<const Test> isHidden_;
    bool skipWhenEditingText_ = false;
    std::shared_ptr<const Action> action_;
    std::shared_ptr<const Items> items_;
};

// One extra top-level menu of a program.
struct TanuCustomMenu {
    TanuMenuElement::Text title;
    std::vector<TanuMenuElement> elements;

    TanuCustomMenu(TanuMenuElement::Text title, std::vector<TanuMenuElement> elements);
    // A fixed title.
    TanuCustomMenu(std::string title, std::vector<TanuMenuElement> elements);
};

// A program's own handlers for the Edit menu's commands; each absent unless given.
struct TanuEditMenuOverrides {
    std::function<void()> undo;
    std::function<bool()> canUndo;
    std::function<void()> redo;
    std::function<bool()> canRedo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> duplicate;
    std::function<void()> selectAll;
};

} // namespace tanu::kit::ui
