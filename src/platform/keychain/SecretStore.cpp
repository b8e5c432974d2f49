#include "platform/keychain/SecretStore.h"

#include "platform/keychain/KeychainError.h"

#include <libsecret/secret.h>
#include <memory>

namespace tanu::platform {

namespace {

// Items hold exactly the two attributes: no schema name is stored or matched,
// so an item written by another client with the same pair is the same secret.
const SecretSchema* genericPasswordSchema()
{
    static const SecretSchema schema = {"com.tanuforge.GenericPassword",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {
                                            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using AttributesPtr = std::unique_ptr<GHashTable, HashTableUnref>;

// The attribute table of one pair; the strings stay owned by the caller.
AttributesPtr attributesFor(const std::string& service, const std::string& account)
{
    AttributesPtr attributes(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(attributes.get(), const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(attributes.get(), const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    return attributes;
}

// A connection of our own for this one call rather than the process-wide
// shared one, so that a restarted secret service (a new encryption session)
// is picked up on the next call.
std::unique_ptr<SecretService, ObjectUnref> connect(SecretServiceFlags flags, ErrorPtr& error)
{
    GError* raw = nullptr;
    SecretService* service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, flags, nullptr, &raw);
    error.reset(raw);
    return std::unique_ptr<SecretService, ObjectUnref>(service);
}

bool validText(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

} // namespace

void SecretStore::store(const std::string& service, const std::string& account, const std::string& secret,
                        const std::string& label)
{
    // Attribute values and labels travel as D-Bus strings, which must be UTF-8.
    if (!validText(service) || !validText(account) || !validText(label))
        throw KeychainError(SECRET_ERROR_PROTOCOL, "secret store attributes must be UTF-8 text");
    // A secret is read back as text: one that is not UTF-8 could never be.
    if (!validText(secret))
        throw KeychainError(SECRET_ERROR_PROTOCOL, "the secret must be UTF-8 text");
    ErrorPtr error;
    auto connection = connect(SECRET_SERVICE_OPEN_SESSION, error);
    if (!connection)
        throw KeychainError(error ? error->code : -1, error ? error->message : "secret service unavailable");
    std::unique_ptr<SecretValue, ValueUnref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    auto attributes = attributesFor(service, account);
    GError* raw = nullptr;
    // CreateItem with replace: one call that updates an existing item with the
    // same attributes instead of deleting it first.
    gboolean stored = secret_service_store_sync(connection.get(), genericPasswordSchema(), attributes.get(),
                                                SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &raw);
    error.reset(raw);
    if (!stored)
        throw KeychainError(error ? error->code : -1, error ? error->message : "the secret could not be stored");
}

std::optional<std::string> SecretStore::lookup(const std::string& service, const std::string& account)
{
    if (!validText(service) || !validText(account))
        return std::nullopt;
    ErrorPtr error;
    auto connection = connect(SECRET_SERVICE_OPEN_SESSION, error);
    if (!connection)
        return std::nullopt;
    auto attributes = attributesFor(service, account);
    GError* raw = nullptr;
    std::unique_ptr<SecretValue, ValueUnref> value(
        secret_service_lookup_sync(connection.get(), genericPasswordSchema(), attributes.get(), nullptr, &raw));
    error.reset(raw);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    std::string text(bytes ? bytes : "", bytes ? length : 0);
    if (!validText(text))
        return std::nullopt;
    return text;
}

bool SecretStore::exists(const std::string& service, const std::string& account)
{
    if (!validText(service) || !validText(account))
        return false;
    ErrorPtr error;
    auto connection = connect(SECRET_SERVICE_NONE, error);
    if (!connection)
        return false;
    auto attributes = attributesFor(service, account);
    GError* raw = nullptr;
    // No SECRET_SEARCH_UNLOCK and no secrets loaded: locked items are listed
    // as they are, and nothing prompts.
    std::unique_ptr<GList, ItemListFree> items(secret_service_search_sync(
        connection.get(), genericPasswordSchema(), attributes.get(), SECRET_SEARCH_NONE, nullptr, &raw));
    error.reset(raw);
    return items != nullptr;
}

void SecretStore::remove(const std::string& service, const std::string& account)
{
    if (!validText(service) || !validText(account))
        return; // no such item can exist
    ErrorPtr error;
    auto connection = connect(SECRET_SERVICE_NONE, error);
    if (!connection)
        throw KeychainError(error ? error->code : -1, error ? error->message : "secret service unavailable");
    auto attributes = attributesFor(service, account);
    GError* raw = nullptr;
    secret_service_clear_sync(connection.get(), genericPasswordSchema(), attributes.get(), nullptr, &raw);
    error.reset(raw);
    if (error)
        throw KeychainError(error->code, error->message);
    // A locked collection can refuse without an error: the item must be gone.
    if (exists(service, account))
        throw KeychainError(SECRET_ERROR_IS_LOCKED, "the secret could not be removed (its collection is locked)");
}

} // namespace tanu::platform
