/*
 * Turns property list bytes into a Json tree with libplist. A file is read whole, parsed into a
 * libplist tree, and copied node by node through the recursive convert, after which the libplist
 * tree is freed. The two deleters release C memory even when a nested value throws.
 */
#include "platform/bundle/PropertyList.h"

#include "platform/io/Base64.h"
#include "platform/io/FileIO.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace tanu::platform {

namespace {

struct PlistFree {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
struct CFree {
    void operator()(void* p) const { std::free(p); }
};

Json convert(plist_t node, int depth)
{
    // The root has depth 0, so 257 levels are accepted; the limit bounds the recursion on the
    // stack.
    if (depth > 256)
        throw PropertyListError("property list nesting is too deep");
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return Json(v != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Values from 2^63 up come out negative: 0xFFFFFFFFFFFFFFFF becomes -1.
        return Json(static_cast<long long>(static_cast<int64_t>(v)));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return Json(v);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        return Json(std::string(s ? s : "", s ? len : 0));
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* d = plist_get_data_ptr(node, &len);
        return Json(base64Encode(d, d ? len : 0));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // 10 seconds and 500000 microseconds give 10.5.
        return Json(static_cast<double>(sec) + usec / 1e6);
    }
    case PLIST_ARRAY: {
        Json out = Json::array();
        uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            out.push_back(convert(plist_array_get_item(node, i), depth + 1));
        return out;
    }
    case PLIST_DICT: {
        Json out = Json::object();
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        std::unique_ptr<void, CFree> itOwner(it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // The key is a copy to be freed for each item, while the value still belongs to the
            // dictionary and must not be freed here.
            std::unique_ptr<char, CFree> keyOwner(key);
            // A null value marks the end of the dictionary.
            if (!value)
                break;
            out.set(key ? key : "", convert(value, depth + 1));
        }
        return out;
    }
    default:
        throw PropertyListError("unsupported property list value");
    }
}

} // namespace

Json parsePropertyList(std::string_view bytes)
{
    // libplist takes a 32-bit length, so a larger size would be cut short by the cast below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        throw PropertyListError("not a property list");
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        throw PropertyListError("not a property list");
    std::unique_ptr<void, PlistFree> owner(root);
    return convert(root, 0);
}

Json readPropertyList(const std::filesystem::path& path)
{
    return parsePropertyList(readTextFile(path));
}

} // namespace tanu::platform
