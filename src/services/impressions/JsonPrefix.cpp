/*
 * Feeds the text to the streaming parser and grows a JSON tree from its events, so the part read
 * before an error is still there when the parser stops. The open list is the path from the root to
 * the container being filled: a new value goes into its last entry, and closing a container pops
 * it. When the text breaks, ReadJsonPrefix walks that path to cut away unfinished pieces, then
 * hands over the tree.
 */
#include "services/impressions/JsonPrefix.h"

#include <cstring>
#include <vector>

namespace Game::TrackingModule::Impressions {

namespace {

using nlohmann::json;

// Builds the value event by event, so that what came before a parse error stays.
class PrefixBuilder : public nlohmann::json_sax<json> {
public:
    json root;
    // The pointers stay valid because only the innermost container grows: an array can move its
    // elements only while none of them is open.
    std::vector<json*> open;  // containers not yet closed, outermost first
    std::string openMember;   // key of open[1] in the top object
    // Tells an empty open list before the first value from one left after the value has closed.
    bool started = false;
    bool lastWasNumber = false;
    std::string error;

    bool null() override { return Scalar(nullptr, false); }
    bool boolean(bool v) override { return Scalar(v, false); }
    bool number_integer(number_integer_t v) override { return Scalar(v, true); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v, true); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v, true); }
    bool string(string_t& v) override { return Scalar(std::move(v), false); }
    bool binary(binary_t&) override { return Scalar(nullptr, false); }
    bool key(string_t& k) override {
        _key = k;
        lastWasNumber = false;
        return true;
    }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        // False stops the parser and becomes the result of sax_parse, which sets whole.
        return false;
    }

    // The last value placed, taken back out.
    void DropLast() {
        if (open.empty()) {
            root = nullptr;
            return;
        }
        json& parent = *open.back();
        if (parent.is_object()) parent.erase(_key);
        else if (!parent.empty()) parent.erase(parent.size() - 1);
    }

private:
    std::string _key;

    json* Place(json value) {
        started = true;
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        json& parent = *open.back();
        if (parent.is_object()) {
            // A repeated key replaces the earlier value.
            json& slot = parent[_key];
            slot = std::move(value);
            return &slot;
        }
        parent.push_back(std::move(value));
        return &parent.back();
    }
    bool Scalar(json value, bool number) {
        Place(std::move(value));
        lastWasNumber = number;
        return true;
    }
    bool Open(json container) {
        // Copied now, since keys inside the container overwrite _key. A broken-off plain value
        // leaves openMember empty.
        if (open.size() == 1 && open[0]->is_object()) openMember = _key;
        open.push_back(Place(std::move(container)));
        lastWasNumber = false;
        return true;
    }
    bool Close() {
        open.pop_back();
        if (open.size() < 2) openMember.clear();
        lastWasNumber = false;
        return true;
    }
};

bool EndsInNumber(const std::string& text) {
    return !text.empty() && std::strchr("0123456789.eE+-", text.back()) != nullptr;
}

}  // namespace

JsonPrefix ReadJsonPrefix(const std::string& text) {
    PrefixBuilder builder;
    JsonPrefix out;
    out.whole = json::sax_parse(text, &builder);
    if (out.whole) {
        out.value = std::move(builder.root);
        return out;
    }
    out.error = builder.error;
    out.valueClosed = builder.started && builder.open.empty();
    if (!out.valueClosed) {
        // [12 loses the 12, which may have begun 123; [12, followed by a space keeps it.
        if (builder.lastWasNumber && EndsInNumber(text)) builder.DropLast();
        // Innermost first: a container that is an element of an array did not finish.
        for (size_t i = builder.open.size(); i-- > 1;) {
            // Going outwards matters: erasing an element destroys the containers open inside it.
            // For {"a":[{"b":1},{"b":"x the second element goes, leaving {"a":[{"b":1}]} with
            // openMember a.
            json& parent = *builder.open[i - 1];
            if (parent.is_array() && !parent.empty()) parent.erase(parent.size() - 1);
        }
        out.openMember = builder.openMember;
    }
    out.value = std::move(builder.root);
    return out;
}

}  // namespace Game::TrackingModule::Impressions
