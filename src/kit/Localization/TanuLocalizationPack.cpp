/*
 * Reads language pack text into a TanuLocalizationPack or a plain string map, and writes a pack
 * back as JSON. The decode functions share parseObject, which turns bad JSON into none, and then
 * apply packForm, stringMap or both to the parsed object. Neither reading gives a partial result:
 * one member of the wrong type rejects the whole form.
 */
#include "kit/Localization/TanuLocalizationPack.h"

#include "platform/json/Json.h"

namespace tanu::kit {

using platform::Json;

namespace {

std::optional<std::map<std::string, std::string>> stringMap(const Json& object)
{
    if (!object.isObject())
        return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : object.asObject()) {
        if (!v.isString())
            return std::nullopt;
        out[k] = v.asString();
    }
    return out;
}

std::optional<Json> parseObject(std::string_view json)
{
    try {
        auto j = Json::parse(json);
        if (j.isObject())
            return j;
    } catch (const platform::JsonError&) {
    }
    return std::nullopt;
}

// Absent members keep their defaults, so an empty object gives an empty pack. A flat text such as
// {"strings": "Texte"} fails here, because that member must be an object, yet it still fits the
// flat form.
std::optional<TanuLocalizationPack> packForm(const Json* root)
{
    if (!root)
        return std::nullopt;
    TanuLocalizationPack pack;
    for (auto [key, field] : {std::pair{"code", &pack.code}, std::pair{"nativeName", &pack.nativeName},
                              std::pair{"englishName", &pack.englishName}}) {
        if (auto v = root->find(key)) {
            if (!v->isString())
                return std::nullopt;
            *field = v->asString();
        }
    }
    if (auto v = root->find("isRTL")) {
        if (!v->isBool())
            return std::nullopt;
        pack.isRTL = v->asBool();
    }
    for (auto [key, field] : {std::pair{"strings", &pack.strings}, std::pair{"templates", &pack.templates}}) {
        if (auto v = root->find(key)) {
            auto m = stringMap(*v);
            if (!m)
                return std::nullopt;
            *field = std::move(*m);
        }
    }
    return pack;
}

} // namespace

std::optional<TanuLocalizationPack> TanuLocalizationPack::decodePackForm(std::string_view json)
{
    auto root = parseObject(json);
    return packForm(root ? &*root : nullptr);
}

std::optional<std::map<std::string, std::string>> TanuLocalizationPack::decodeFlatForm(std::string_view json)
{
    auto root = parseObject(json);
    if (!root)
        return std::nullopt;
    return stringMap(*root);
}

// The two results are independent: a text with a nested "strings" object can only fit the pack
// form, and text that does not parse leaves both none.
TanuLocalizationPack::Forms TanuLocalizationPack::decodeForms(std::string_view json)
{
    auto root = parseObject(json);
    if (!root)
        return {};
    return {packForm(&*root), stringMap(*root)};
}

// All six members are written even when empty, in the types packForm demands.
std::string TanuLocalizationPack::encode() const
{
    Json j = Json::object();
    j.set("code", code);
    j.set("nativeName", nativeName);
    j.set("englishName", englishName);
    j.set("isRTL", isRTL);
    Json s = Json::object(), t = Json::object();
    for (const auto& [k, v] : strings)
        s.set(k, v);
    for (const auto& [k, v] : templates)
        t.set(k, v);
    j.set("strings", std::move(s));
    j.set("templates", std::move(t));
    return j.dump();
}

} // namespace tanu::kit
