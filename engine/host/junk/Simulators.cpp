/*
 * Turns the JSON device listing of the simulator tool into junk items for unavailable simulators.
 * simulators() runs the listing command, and parseSimctlList reads its output through readDevice,
 * requiredText and optionalValue. Any bad field rejects the whole listing, so no half-read list
 * can yield items. Each device that passes the availability and identifier checks becomes an item
 * named by its UDID, with its data folder measured and a delete-simulator action attached.
 */
#include "host/junk/Simulators.h"

#include "core/Paths.h"
#include "host/shell/Shell.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cctype>

namespace ferrow::JunkScanner {
namespace {

// Time limit handed to Shell::run for the listing command; a command that exceeds it is not a
// success, so the rule finds nothing.
constexpr double listingTimeout = 30;

// A missing key gives an undefined value, which is not a string, so a missing key, a null, a
// number or an object all give nothing here; readDevice then drops the device.
std::optional<std::string> requiredText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

// An optional value: absent or null gives an empty answer, a value of another type fails.
template <typename T, typename Read>
bool optionalValue(const QJsonObject& object, const char* key, bool (QJsonValue::*isType)() const,
                   Read read, std::optional<T>& out) {
    // Undefined covers a missing key, so "dataPath" left out and "dataPath": null both clear `out`
    // and succeed.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    // `isType` is a QJsonValue member such as &QJsonValue::isBool, called on `value`;
    // "isAvailable": "yes" fails here and makes the device unreadable.
    if (!(value.*isType)()) {
        return false;
    }
    out = read(value);
    return true;
}

std::optional<SimctlList::Device> readDevice(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    auto udid = requiredText(object, "udid");
    auto name = requiredText(object, "name");
    if (!udid || !name) {
        return std::nullopt;
    }
    SimctlList::Device device{.udid = std::move(*udid),
                              .name = std::move(*name),
                              .isAvailable = std::nullopt,
                              .dataPath = std::nullopt,
                              .availabilityError = std::nullopt};
    const auto text = [](const QJsonValue& v) { return v.toString().toStdString(); };
    // The && chain stops at the first failing field; the device is discarded anyway, so the fields
    // left unread do not matter.
    const bool ok =
        optionalValue(
            object, "isAvailable", &QJsonValue::isBool,
            [](const QJsonValue& v) { return v.toBool(); }, device.isAvailable) &&
        optionalValue(object, "dataPath", &QJsonValue::isString, text, device.dataPath) &&
        optionalValue(object, "availabilityError", &QJsonValue::isString, text,
                      device.availabilityError);
    if (!ok) {
        return std::nullopt;
    }
    return device;
}

} // namespace

std::optional<SimctlList> parseSimctlList(std::string_view json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    // A parse error, or a valid document whose top is an array, gives nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonValue devices = document.object().value(QLatin1String("devices"));
    if (!devices.isObject()) {
        return std::nullopt;
    }
    SimctlList list;
    const QJsonObject runtimes = devices.toObject();
    for (auto runtime = runtimes.begin(); runtime != runtimes.end(); ++runtime) {
        // One runtime whose value is not an array rejects the whole listing, not just that
        // runtime.
        if (!runtime.value().isArray()) {
            return std::nullopt;
        }
        std::vector<SimctlList::Device> entries;
        const QJsonArray values = runtime.value().toArray();
        for (const auto& value : values) {
            auto device = readDevice(value);
            if (!device) {
                return std::nullopt;
            }
            entries.push_back(std::move(*device));
        }
        // A runtime with an empty array still gets an entry, with no devices.
        list.devices.emplace_back(runtime.key().toStdString(), std::move(entries));
    }
    return list;
}

bool isSimulatorUDID(std::string_view udid) {
    if (udid.size() != 36) {
        return false;
    }
    // Positions 8, 13, 18 and 23 must hold '-' and every other position a hex digit of either
    // case; "all" fails the length check and "unavailable" does too.
    for (std::size_t i = 0; i < udid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const auto c = static_cast<unsigned char>(udid[i]);
        if (dash ? c != '-' : !std::isxdigit(c)) {
            return false;
        }
    }
    return true;
}

std::string runtimeLabel(std::string_view runtime) {
    // Trailing dots go first, so "a.b." gives "b" rather than an empty label; text without a dot
    // is kept whole, and "" gives "".
    while (!runtime.empty() && runtime.back() == '.') {
        runtime.remove_suffix(1);
    }
    const std::size_t dot = runtime.rfind('.');
    std::string label(dot == std::string_view::npos ? runtime : runtime.substr(dot + 1));
    for (char& c : label) {
        if (c == '-') {
            c = ' ';
        }
    }
    return label;
}

JunkRuleResult simulators(const JunkRule& rule, std::stop_token stop) {
    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    const std::string xcrun = platform::Environment::current()->command("xcrun");
    // Without the tool, or with a stop already requested, the command is never run and the empty
    // result comes back.
    if (!paths::exists(xcrun) || stop.stop_requested()) {
        return result;
    }
    const Shell::Output output =
        Shell::run(xcrun, {"simctl", "list", "devices", "-j"}, listingTimeout);
    if (!output.succeeded()) {
        return result;
    }
    const auto list = parseSimctlList(output.out);
    if (!list) {
        return result;
    }
    // Each device's data folder is taken to be this folder plus its UDID, whatever "dataPath"
    // says.
    const std::string devicesFolder = paths::expanding("~/Library/Developer/CoreSimulator/Devices");
    for (const auto& [runtime, devices] : list->devices) {
        for (const auto& device : devices) {
            // Checked once per device; a stop keeps the items gathered so far.
            if (stop.stop_requested()) {
                return result;
            }
            // Only a real identifier may name a folder or reach the delete command.
            if (device.isAvailable != false || !isSimulatorUDID(device.udid)) {
                // An absent availability compares unequal to false, so only devices explicitly
                // marked unavailable get past this check.
                continue;
            }
            const std::string folder = paths::appending(devicesFolder, device.udid);
            // The detail prefers the tool's own error text over the runtime label; a folder that
            // does not exist is not walked and counts as 0 bytes.
            result.items.push_back(JunkItem{
                .url = folder,
                .name = device.name,
                .detail = device.availabilityError.value_or(runtimeLabel(runtime)),
                .size = paths::exists(folder) ? FileWalker::allocatedSize(folder, stop) : 0,
                .safety = Safety::safe,
                .ruleID = rule.id,
                .action = CleanAction::deleteSimulator(device.udid),
                .modified = FileWalker::modificationDate(folder),
            });
        }
    }
    return result;
}

} // namespace ferrow::JunkScanner
