#pragma once

#include "kit-ui/Menu/TanuMenuElement.h"
#include "kit/Localization/TanuLanguage.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit::ui {

// A program's main menu, built in code: the App menu (Settings, feedback,
// Hide, Show All, Quit), the File menu when there are file elements, the
// Edit menu, the program's own menus and the Window menu. Every item and
// menu has an identity of its own; registries keyed by identity keep the
// callbacks of the elements they came from, so titles follow the language,
// items hide and disable themselves, a dynamic submenu is made anew each
// time it opens (the entries of its previous items are dropped first, so the
// registries do not grow) and a chosen item runs its action. Commands
// without a program handler ("undo:", "performClose:" …) go to
// TanuStandardActions. Main thread only.
//
// QML (TanuAppMenuBar): `menuBar()` lists the top-level menus; `open(menu)`
// refreshes a menu as it opens and describes its items; `trigger(item)`;
// `keyEquivalents()` lists the shortcuts the window answers while every menu
// is closed (`keyEquivalentsChanged()` when a dynamic submenu was rebuilt).
class TanuAppMenuController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the program's launcher")

  public:
    using Id = int;
    struct Options {
        std::string appName;
        std::function<TanuLanguage()> language;
        std::function<std::string()> settingsTitle;
        std::function<void()> onOpenSettings;
        std::vector<TanuMenuElement> fileMenuItems;
        std::optional<TanuEditMenuOverrides> editOverrides;
        std::vector<TanuCustomMenu> customMenus;
        std::string closeWindowKeyEquivalent;
        Qt::KeyboardModifiers closeWindowModifiers = Qt::NoModifier;
    };

    struct Item {
        enum class Kind { item, separator, submenu };
        Id id = 0;
        Kind kind = Kind::item;
        std::string title;
        std::string keyEquivalent;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        bool hidden = false;
        bool enabled = true;
        // A command without a program handler; empty for bound items.
        std::string standardAction;
        bool bound = false;
        Id submenu = 0;
    };
    struct Menu {
        Id id = 0;
        std::string title;
        std::vector<Id> items;
    };
    struct RegistrySizes {
        std::size_t itemBindings, hiddenChecks, titleUpdaters, menuTitleUpdaters, dynamicSubmenuBuilders;
        friend bool operator==(const RegistrySizes&, const RegistrySizes&) = default;
    };

    explicit TanuAppMenuController(Options options, QObject* parent = nullptr);

    // The menu bar: its items each open one top-level menu.
    Id mainMenu() const { return mainMenu_; }
    Id windowsMenu() const { return windowsMenu_; }
    const Menu& menu(Id id) const { return menus_.at(id); }
    const Item& item(Id id) const { return items_.at(id); }
    bool hasItem(Id id) const { return items_.contains(id); }
    bool hasMenu(Id id) const { return menus_.contains(id); }
    RegistrySizes registrySizes() const;

    // Whether the item may be chosen now; refreshes its title and hidden state.
    bool validateMenuItem(Id item);
    // Before a menu opens: its title, and its items (or all of them anew for a dynamic submenu).
    void menuNeedsUpdate(Id menu);
    // The chosen item: its binding's action, or its command; an unknown item does nothing.
    void handleMenuAction(Id item);
    static bool isTextInputFocused();

    Q_INVOKABLE QVariantList menuBar() const;
    // Maps of `id`, `kind` ("item", "separator", "submenu"), `title`, `shortcut`
    // (portable text, "Ctrl+Shift+Z"), `enabled`, `visible`, `submenu`.
    Q_INVOKABLE QVariantList open(int menu);
    Q_INVOKABLE QString menuTitle(int menu) const;
    Q_INVOKABLE void trigger(int item);
    // Maps of `id` and `shortcut` for every item with a key equivalent, in
    // menu order (the bar's menus, each with its submenus as they were last
    // built); a shortcut already taken by an earlier item is left out.
    Q_INVOKABLE QVariantList keyEquivalents() const;

  signals:
    void keyEquivalentsChanged();

  private:
    struct ItemBinding {
        TanuMenuElement::Text title;
        TanuMenuElement::Test isEnabled;
        TanuMenuElement::Test isHidden;
        bool skipWhenEditingText = false;
        std::function<void()> action;
    };

    std::string text(const char* en, const char* tr) const;
    Id newMenu(std::string title);
    Id appendItem(Id menu, Item item);
    Id appendSeparator(Id menu);
    // A menu-bar item opening a new menu; the title follows the language when given a callback.
    Id addTopLevelMenu(std::string title, TanuMenuElement::Text titleUpdater);
    Id appendUpdater(Id menu, TanuMenuElement::Text title, std::string key, Qt::KeyboardModifiers modifiers,
                     std::string action);
    Id appendBinding(Id menu, ItemBinding binding, std::string key, Qt::KeyboardModifiers modifiers);
    void appendElements(const std::vector<TanuMenuElement>& elements, Id menu);
    void populateEditMenu(Id menu);
    void unregisterBindings(Id menu);
    void discardItems(Id menu);
    void collectKeyEquivalents(Id menu, QVariantList& list, QStringList& taken) const;

    Options options_;
    Id nextId_ = 1;
    Id mainMenu_ = 0;
    Id windowsMenu_ = 0;
    std::map<Id, Item> items_;
    std::map<Id, Menu> menus_;
    std::map<Id, ItemBinding> itemBindings_;
    std::map<Id, TanuMenuElement::Test> hiddenChecks_;
    std::map<Id, TanuMenuElement::Text> titleUpdaters_;
    std::map<Id, TanuMenuElement::Text> menuTitleUpdaters_;
    std::map<Id, TanuMenuElement::Items> dynamicSubmenuBuilders_;
};

} // namespace tanu::kit::ui
