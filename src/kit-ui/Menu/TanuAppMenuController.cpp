/*
 * Builds the menu tree in the constructor and serves it to QML as plain maps. Menus and items live
 * in two maps keyed by ids from one counter, and their callbacks sit in five registries under the
 * same ids. open() first runs menuNeedsUpdate(), which rebuilds a dynamic submenu or refreshes
 * other menus in place, and then works out which items are enabled. A click or shortcut comes back
 * through trigger(), which runs a validated binding or passes a command name to
 * TanuStandardActions. A rebuild hands out new ids, so older ones held by QML are turned away by
 * hasMenu() and hasItem().
 */
#include "kit-ui/Menu/TanuAppMenuController.h"

#include "kit-ui/Feedback/TanuFeedbackActions.h"
#include "kit-ui/Menu/TanuStandardActions.h"
#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuAppVersion.h"
#include "platform/bundle/Bundle.h"

#include <QKeySequence>
#include <QThread>

namespace tanu::kit::ui {
namespace {

// Gives the portable text of a shortcut, or an empty string when the key is empty or does not
// parse. Key "z" with Ctrl and Shift becomes "Ctrl+Shift+Z". Because the result is normalised,
// collectKeyEquivalents() can compare shortcuts as strings.
QString shortcutText(const std::string& key, Qt::KeyboardModifiers modifiers)
{
    if (key.empty())
        return {};
    const QKeySequence keyOnly(QString::fromStdString(key));
    if (keyOnly.isEmpty())
        return {};
    // Only the key of the first chord is used; the modifiers come from the argument, not from the
    // key string.
    return QKeySequence(int(modifiers) | keyOnly[0].key()).toString(QKeySequence::PortableText);
}

} // namespace

// The order of the calls below is the order of the menus and items on screen. Titles and hidden
// tests are evaluated while building, so the callbacks in the options must already work when the
// controller is made.
TanuAppMenuController::TanuAppMenuController(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options))
{
    // Must come before the first text() call, which invokes this function without checking it.
    if (!options_.language)
        options_.language = [] { return TanuLanguage::current(); };
    const auto& o = options_;
    mainMenu_ = newMenu("");
    // Created early but put on the bar last, so windowsMenu_ has its id before the other menus are
    // filled.
    windowsMenu_ = newMenu(text("Window", "Pencere"));

    // The App menu keeps the program's name as its title.
    const Id app = addTopLevelMenu(o.appName, nullptr);
    // The separator belongs to the Settings item: without a handler both are left out and the menu
    // starts with the feedback item.
    if (o.onOpenSettings) {
        TanuMenuElement::Text title = o.settingsTitle;
        if (!title)
            title = [this] {
                Q_ASSERT(QThread::currentThread() == thread());
                return text("Settings…", "Ayarlar…");
            };
        appendBinding(app, {title, nullptr, nullptr, false, o.onOpenSettings}, ",", Qt::ControlModifier);
        appendSeparator(app);
    }
    appendBinding(
        app,
        {[this] { return text("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…"); }, nullptr, nullptr, false,
         [this] {
             // Version and language are read on the click, not when the menu is built, so the
             // feedback carries the language in force at that moment.
             const auto version = TanuAppVersion::current(platform::Bundle::main(), "1.0.0", "100");
             TanuFeedbackActions().openInBrowser(QString::fromStdString(options_.appName),
                                                 QString::fromStdString(version.shortVersion),
                                                 QString::fromStdString(version.buildNumber), QStringLiteral("feature"),
                                                 QString::fromUtf8(TanuLanguage(options_.language()).rawValue()), {});
         }},
        "", Qt::NoModifier);
    appendSeparator(app);
    // Copied into the title callbacks below, which run again on each refresh, long after the
    // constructor has returned.
    const std::string name = o.appName;
    appendUpdater(
        app, [this, name] { return tanuText("Hide " + name, name + " Uygulamasını Gizle", options_.language()); }, "h",
        Qt::ControlModifier, "hide:");
    appendUpdater(
        app, [this] { return text("Show All", "Tümünü Göster"); }, "", Qt::NoModifier, "unhideAllApplications:");
    appendSeparator(app);
    appendUpdater(
        app, [this, name] { return tanuText("Quit " + name, name + " Uygulamasından Çık", options_.language()); }, "q",
        Qt::ControlModifier, "terminate:");

    if (!o.fileMenuItems.empty()) {
        const Id file = addTopLevelMenu(text("File", "Dosya"), [this] { return text("File", "Dosya"); });
        appendElements(o.fileMenuItems, file);
    }
    const Id edit = addTopLevelMenu(text("Edit", "Düzen"), [this] { return text("Edit", "Düzen"); });
    populateEditMenu(edit);
    for (const auto& custom : o.customMenus) {
        // A custom menu without a title callback gets an empty title and no updater.
        const Id menu = addTopLevelMenu(custom.title ? custom.title() : std::string(), custom.title);
        appendElements(custom.elements, menu);
    }

    // The Window menu comes last.
    Item bar;
    // Wired by hand because addTopLevelMenu() would create a second menu instead of using the
    // existing windowsMenu_.
    bar.kind = Item::Kind::submenu;
    bar.title = menus_.at(windowsMenu_).title;
    bar.submenu = windowsMenu_;
    appendItem(mainMenu_, bar);
    menuTitleUpdaters_[windowsMenu_] = [this] { return text("Window", "Pencere"); };
    appendUpdater(
        windowsMenu_, [this] { return text("Minimize", "Küçült"); }, "m", Qt::ControlModifier, "performMiniaturize:");
    appendUpdater(
        windowsMenu_, [this] { return text("Close Window", "Pencereyi Kapat"); }, o.closeWindowKeyEquivalent,
        o.closeWindowModifiers, "performClose:");
    appendSeparator(windowsMenu_);
    appendUpdater(
        windowsMenu_, [this] { return text("Bring All to Front", "Tümünü Öne Getir"); }, "", Qt::NoModifier,
        "arrangeInFront:");
}

// Asks for the language on each call, which is why a title callback built on it follows a language
// change at the next refresh.
std::string TanuAppMenuController::text(const char* en, const char* tr) const
{
    return tanuText(en, tr, options_.language());
}

TanuAppMenuController::Id TanuAppMenuController::newMenu(std::string title)
{
    // Menus and items share this counter, so an id names one or the other but not both. It starts
    // at 1, which leaves 0 free to mean "no submenu" in Item::submenu.
    const Id id = nextId_++;
    menus_[id] = Menu{id, std::move(title), {}};
    return id;
}

TanuAppMenuController::Id TanuAppMenuController::appendItem(Id menu, Item item)
{
    item.id = nextId_++;
    // Modifiers without a key form no shortcut, so they are dropped.
    if (item.keyEquivalent.empty())
        item.modifiers = Qt::NoModifier;
    items_[item.id] = item;
    menus_.at(menu).items.push_back(item.id);
    return item.id;
}

TanuAppMenuController::Id TanuAppMenuController::appendSeparator(Id menu)
{
    Item separator;
    separator.kind = Item::Kind::separator;
    return appendItem(menu, separator);
}

TanuAppMenuController::Id TanuAppMenuController::addTopLevelMenu(std::string title, TanuMenuElement::Text titleUpdater)
{
    // The title goes into both the new menu and its bar item. The updater is stored under the
    // menu's id, so menuNeedsUpdate() applies it to the menu's title.
    const Id menu = newMenu(title);
    Item bar;
    bar.kind = Item::Kind::submenu;
    bar.title = std::move(title);
    bar.submenu = menu;
    appendItem(mainMenu_, bar);
    if (titleUpdater)
        menuTitleUpdaters_[menu] = std::move(titleUpdater);
    return menu;
}

// Adds an item that has a command name but no binding. The title callback is called once now for
// the first text and kept for later refreshes.
TanuAppMenuController::Id TanuAppMenuController::appendUpdater(Id menu, TanuMenuElement::Text title, std::string key,
                                                               Qt::KeyboardModifiers modifiers, std::string action)
{
    Item item;
    item.title = title();
    item.keyEquivalent = std::move(key);
    item.modifiers = modifiers;
    item.standardAction = std::move(action);
    const Id id = appendItem(menu, item);
    titleUpdaters_[id] = std::move(title);
    return id;
}

TanuAppMenuController::Id TanuAppMenuController::appendBinding(Id menu, ItemBinding binding, std::string key,
                                                               Qt::KeyboardModifiers modifiers)
{
    Item item;
    item.title = binding.title();
    item.keyEquivalent = std::move(key);
    item.modifiers = modifiers;
    // This flag is what open() and trigger() branch on: a bound item is validated and runs its own
    // action, while an unbound one relies on standardAction.
    item.bound = true;
    if (binding.isHidden)
        item.hidden = binding.isHidden();
    const Id id = appendItem(menu, item);
    itemBindings_[id] = std::move(binding);
    return id;
}

// Translates elements into items and registers their callbacks. The lambdas capture each element
// by value, so they stay valid after the vector passed in is gone; menuNeedsUpdate() passes a
// local one.
void TanuAppMenuController::appendElements(const std::vector<TanuMenuElement>& elements, Id menu)
{
    for (const TanuMenuElement& element : elements) {
        switch (element.kind()) {
        case TanuMenuElement::Kind::item: {
            ItemBinding binding{
                [element] { return element.title(); },
                element.hasEnabledTest() ? TanuMenuElement::Test([element] { return element.isEnabled(); }) : nullptr,
                element.hasHiddenTest() ? TanuMenuElement::Test([element] { return element.isHidden(); }) : nullptr,
                element.skipWhenEditingText(), [element] { element.trigger(); }};
            appendBinding(menu, std::move(binding), element.keyEquivalent(), element.modifiers());
            break;
        }
        case TanuMenuElement::Kind::divider: {
            const Id id = appendSeparator(menu);
            if (element.hasHiddenTest()) {
                // A divider has no binding, so its hidden test goes into hiddenChecks_, which
                // menuNeedsUpdate() consults for unbound items.
                items_.at(id).hidden = element.isHidden();
                hiddenChecks_[id] = [element] { return element.isHidden(); };
            }
            break;
        }
        case TanuMenuElement::Kind::submenu: {
            TanuMenuElement::Text title = [element] { return element.title(); };
            const Id sub = newMenu(title());
            menuTitleUpdaters_[sub] = title;
            // An entry here is what makes a menu dynamic: menuNeedsUpdate() then replaces its
            // items instead of refreshing them.
            dynamicSubmenuBuilders_[sub] = [element] { return element.items(); };
            Item item;
            item.kind = Item::Kind::submenu;
            item.title = title();
            item.submenu = sub;
            // Filled at once, and again every time it opens.
            appendElements(element.items(), sub);
            const Id id = appendItem(menu, item);
            titleUpdaters_[id] = title;
            break;
        }
        }
    }
}

// Each table row takes one of four paths: a null en is a separator, a null action is Duplicate, a
// row without a handler becomes a standard command, and a row with one becomes a binding that
// chooses its target when it is triggered.
void TanuAppMenuController::populateEditMenu(Id menu)
{
    const auto& overrides = options_.editOverrides;
    struct Row {
        const char* en;
        const char* tr;
        const char* key;
        Qt::KeyboardModifiers modifiers;
        const char* action;
        std::function<void()> handler;
        std::function<bool()> canDo;
        bool hasEnabledTest;
    };
    // A named local, because o may refer to it until the function ends.
    const TanuEditMenuOverrides none;
    const TanuEditMenuOverrides& o = overrides ? *overrides : none;
    const Row rows[] = {
        {"Undo", "Geri Al", "z", Qt::ControlModifier, "undo:", o.undo, o.canUndo, true},
        {"Redo", "Yinele", "z", Qt::ControlModifier | Qt::ShiftModifier, "redo:", o.redo, o.canRedo, true},
        {nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, false},
        {"Cut", "Kes", "x", Qt::ControlModifier, "cut:", o.cut, nullptr, false},
        {"Copy", "Kopyala", "c", Qt::ControlModifier, "copy:", o.copy, nullptr, false},
        {"Paste", "Yapıştır", "v", Qt::ControlModifier, "paste:", o.paste, nullptr, false},
        {"Duplicate", "Çoğalt", "d", Qt::ControlModifier, nullptr, o.duplicate, nullptr, false},
        {"Select All", "Tümünü Seç", "a", Qt::ControlModifier, "selectAll:", o.selectAll, nullptr, false},
    };
    for (const Row& row : rows) {
        if (!row.en) {
            appendSeparator(menu);
            continue;
        }
        // Capturing the bare pointers is enough: they point to string literals, which outlive the
        // table.
        TanuMenuElement::Text title = [this, en = row.en, tr = row.tr] { return text(en, tr); };
        if (!row.action) {
            // Duplicate: only with its handler, which runs even while a text field has the focus.
            if (row.handler)
                appendBinding(menu, {title, nullptr, nullptr, false, row.handler}, row.key, row.modifiers);
            continue;
        }
        if (!row.handler) {
            appendUpdater(menu, title, row.key, row.modifiers, row.action);
            continue;
        }
        TanuMenuElement::Test enabled;
        if (row.hasEnabledTest)
            enabled = [canDo = row.canDo] { return isTextInputFocused() || !canDo || canDo(); };
        const std::string action = row.action;
        appendBinding(menu,
                      {title, enabled, nullptr, false,
                       [action, handler = row.handler] {
                           // Decided when the item is chosen, not when the menu is built: the same
                           // Ctrl+Z edits the focused text field or calls the program's handler.
                           if (isTextInputFocused())
                               TanuStandardActions::perform(action);
                           else
                               handler();
                       }},
                      row.key, row.modifiers);
    }
}

bool TanuAppMenuController::isTextInputFocused()
{
    return TanuStandardActions::isTextInputFocused();
}

// The values follow the field order of RegistrySizes. If a dynamic submenu returns the same
// elements again, the sizes before and after reopening it are equal.
TanuAppMenuController::RegistrySizes TanuAppMenuController::registrySizes() const
{
    return {itemBindings_.size(), hiddenChecks_.size(), titleUpdaters_.size(), menuTitleUpdaters_.size(),
            dynamicSubmenuBuilders_.size()};
}

bool TanuAppMenuController::validateMenuItem(Id id)
{
    auto binding = itemBindings_.find(id);
    // Items without a binding pass here; for standard commands open() asks TanuStandardActions
    // instead.
    if (binding == itemBindings_.end())
        return true;
    Item& item = items_.at(id);
    item.title = binding->second.title();
    item.hidden = binding->second.isHidden ? binding->second.isHidden() : false;
    // A hidden item is refused before its enabled test runs, so its shortcut does nothing either.
    if (item.hidden)
        return false;
    if (binding->second.skipWhenEditingText && isTextInputFocused())
        return false;
    return binding->second.isEnabled ? binding->second.isEnabled() : true;
}

void TanuAppMenuController::menuNeedsUpdate(Id id)
{
    if (auto title = menuTitleUpdaters_.find(id); title != menuTitleUpdaters_.end())
        menus_.at(id).title = title->second();
    if (auto builder = dynamicSubmenuBuilders_.find(id); builder != dynamicSubmenuBuilders_.end()) {
        // The registries go first, because unregisterBindings() finds nested menus through items_,
        // which discardItems() empties. This menu's own builder entry is left in place, so the
        // iterator is still valid for the call below.
        unregisterBindings(id);
        discardItems(id);
        const auto elements = builder->second();
        appendElements(elements, id);
        // The rebuilt items have new ids, so a shortcut list fetched earlier would point at items
        // that no longer exist.
        emit keyEquivalentsChanged();
        // The new items took their titles and hidden state from the callbacks a moment ago; open()
        // works out their enabled state afterwards.
        return;
    }
    for (const Id itemId : menus_.at(id).items) {
        Item& item = items_.at(itemId);
        if (auto binding = itemBindings_.find(itemId); binding != itemBindings_.end()) {
            const ItemBinding& b = binding->second;
            item.title = b.title();
            item.hidden = b.isHidden ? b.isHidden() : false;
            // Same rule as validateMenuItem(): hidden wins, then the text-field exception, then
            // the item's own test, with no test meaning enabled.
            item.enabled = !item.hidden && !(b.skipWhenEditingText && isTextInputFocused()) &&
                           (b.isEnabled ? b.isEnabled() : true);
        } else {
            if (auto title = titleUpdaters_.find(itemId); title != titleUpdaters_.end())
                item.title = title->second();
            if (auto hidden = hiddenChecks_.find(itemId); hidden != hiddenChecks_.end())
                item.hidden = hidden->second();
        }
    }
}

// Drops the callbacks of a menu's items and, recursively, of every submenu below it. The menu's
// own title updater and builder stay, since it is about to be filled again.
void TanuAppMenuController::unregisterBindings(Id id)
{
    for (const Id itemId : menus_.at(id).items) {
        itemBindings_.erase(itemId);
        hiddenChecks_.erase(itemId);
        titleUpdaters_.erase(itemId);
        if (const Id sub = items_.at(itemId).submenu) {
            unregisterBindings(sub);
            menuTitleUpdaters_.erase(sub);
            dynamicSubmenuBuilders_.erase(sub);
        }
    }
}

void TanuAppMenuController::discardItems(Id id)
{
    for (const Id itemId : menus_.at(id).items) {
        if (const Id sub = items_.at(itemId).submenu) {
            // The submenu's contents go before its own entry, because the recursive call still
            // looks it up in menus_. Erasing other map entries does not disturb the list being
            // iterated here.
            discardItems(sub);
            menus_.erase(sub);
        }
        items_.erase(itemId);
    }
    menus_.at(id).items.clear();
}

// Runs bindings only; for an unbound item it does nothing, and trigger() sends the command name
// itself.
void TanuAppMenuController::handleMenuAction(Id id)
{
    if (auto binding = itemBindings_.find(id); binding != itemBindings_.end()) {
        // A copy: the action may rebuild the menus.
        const auto action = binding->second.action;
        if (action)
            action();
    }
}

// Reports the stored titles without calling any updater.
QVariantList TanuAppMenuController::menuBar() const
{
    QVariantList list;
    for (const Id id : menus_.at(mainMenu_).items) {
        const Item& item = items_.at(id);
        list << QVariantMap{{"id", id}, {"menu", item.submenu}, {"title", QString::fromStdString(item.title)}};
    }
    return list;
}

QString TanuAppMenuController::menuTitle(int menu) const
{
    return hasMenu(menu) ? QString::fromStdString(menus_.at(menu).title) : QString();
}

QVariantList TanuAppMenuController::open(int menuId)
{
    if (!hasMenu(menuId))
        return {};
    // May replace all the items, so the list is read only after this call.
    menuNeedsUpdate(menuId);
    // Indexed by Item::Kind, so the order must match that enum.
    static const char* const kinds[] = {"item", "separator", "submenu"};
    QVariantList list;
    for (const Id id : menus_.at(menuId).items) {
        Item& item = items_.at(id);
        bool enabled = true;
        if (item.bound)
            enabled = validateMenuItem(id);
        else if (!item.standardAction.empty())
            enabled = TanuStandardActions::canPerform(item.standardAction);
        item.enabled = enabled;
        list << QVariantMap{{"id", id},
                            {"kind", QString::fromLatin1(kinds[int(item.kind)])},
                            {"title", QString::fromStdString(item.title)},
                            {"shortcut", shortcutText(item.keyEquivalent, item.modifiers)},
                            {"enabled", enabled},
                            {"visible", !item.hidden},
                            {"submenu", item.submenu}};
    }
    return list;
}

QVariantList TanuAppMenuController::keyEquivalents() const
{
    QVariantList list;
    QStringList taken;
    collectKeyEquivalents(mainMenu_, list, taken);
    return list;
}

// Walks the tree depth first, with one taken list shared by all levels, so the earliest item wins.
// If a File item and Undo both use Ctrl+Z, the File item gets it, as File stands before Edit.
// Hidden and disabled items are listed as well; trigger() checks bound ones when the shortcut
// fires.
void TanuAppMenuController::collectKeyEquivalents(Id menu, QVariantList& list, QStringList& taken) const
{
    for (const Id id : menus_.at(menu).items) {
        const Item& item = items_.at(id);
        if (item.submenu) {
            collectKeyEquivalents(item.submenu, list, taken);
            continue;
        }
        const QString shortcut = shortcutText(item.keyEquivalent, item.modifiers);
        if (shortcut.isEmpty() || taken.contains(shortcut))
            continue;
        taken << shortcut;
        list << QVariantMap{{"id", id}, {"shortcut", shortcut}};
    }
}

void TanuAppMenuController::trigger(int id)
{
    // The id may come from a list made before a dynamic submenu was rebuilt; such a call is
    // ignored.
    if (!hasItem(id))
        return;
    const Item& item = items_.at(id);
    if (item.bound) {
        // A shortcut may fire without the menu open: the item is validated as the menu would.
        if (validateMenuItem(id))
            handleMenuAction(id);
    } else if (!item.standardAction.empty()) {
        TanuStandardActions::perform(item.standardAction);
    }
}

} // namespace tanu::kit::ui
