/*
 * Turns a level's JSON text into a LevelFile, checking each value as it is read. Load fetches the
 * text from disk and hands it to Parse, which takes the top-level keys one by one, using ReadList
 * and a Read function for each kind of entry. They share one Reader, which appends problems to a
 * common list. Reading goes on after most problems, so one pass can report many, and Parse drops
 * the partly filled result at the end if anything was reported. An absent optional key leaves its
 * field at the value the struct starts with.
 */
#include "game/level/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include <fmt/format.h>

namespace game {
namespace {

using json = nlohmann::json;
// The default bounds of Number. A call that gives no range is then held only by the limit of one
// million inside Number.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Checks values against the format and collects every problem with its JSON path.
class Reader {
public:
    // Both arguments are kept by reference, so the caller's string and list must outlive the
    // reader.
    Reader(const std::string& source, std::vector<std::string>& errors)
        : source_(source), errors_(errors) {}

    // A typical line reads "a.json: road[2].length: missing".
    void Error(const std::string& path, const std::string& reason) {
        errors_.push_back(fmt::format("{}: {}: {}", source_, path, reason));
    }
    // Compares with the count at construction, so lines the caller's list already held are not
    // taken for problems of this file.
    bool Failed() const { return errors_.size() != start_; }

    /// `value` must be an object whose keys are all in `allowed`.
    bool Object(const json& value, const std::string& path,
                std::initializer_list<const char*> allowed) {
        if (!value.is_object()) {
            Error(path, "expected an object");
            return false;
        }
        for (const auto& [key, item] : value.items()) {
            bool known = false;
            for (const char* a : allowed)
                known = known || key == a;
            if (!known) Error(Join(path, key), "unknown key");
        }
        // Unknown keys are reported above, yet the result is still true: the known keys can be
        // read, and their problems belong in the same report. Only a value that is no object stops
        // the caller.
        return true;
    }

    /// A finite number in [min, max]; a missing optional key leaves `out` unchanged.
    void Number(const json& obj, const std::string& path, const char* key, float& out,
                bool required, float min = -kInf, float max = kInf) {
        const std::string at = Join(path, key);
        if (!obj.contains(key)) {
            if (required) Error(at, "missing");
            return;
        }
        // The contains test above has to come first, because operator[] on a const json object
        // must not be given a key that is absent.
        const json& v = obj[key];
        if (!v.is_number()) {
            Error(at, "expected a number");
            return;
        }
        const double d = v.get<double>();
        // This limit comes before the range test, so 2000000 is called unusable even where a
        // narrower range applies.
        if (!std::isfinite(d) || std::abs(d) > 1e6) {
            Error(at, "not a usable number");
        } else if (d < min || d > max) {
            Error(at, fmt::format("{} is out of range {} .. {}", d, min, max));
        } else {
            // The one place that writes the result. After any error the field keeps its earlier
            // value, and later tests that compare fields, such as the fit of a hole, work with
            // that.
            out = static_cast<float>(d);
        }
    }

    // The result is an optional so that callers can tell an absent key from a given number.
    // Absence is no error here; a caller that needs the key has to report it itself.
    void Integer(const json& obj, const std::string& path, const char* key, std::optional<int>& out,
                 int min, int max) {
        if (!obj.contains(key)) return;
        const json& v = obj[key];
        // The type is tested first because get would throw on a string. A number written as 3.0 is
        // stored as floating point and is refused, too.
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
            Error(Join(path, key), fmt::format("expected a whole number {} .. {}", min, max));
        else
            out = static_cast<int>(v.get<long long>());
    }

    void Bool(const json& obj, const std::string& path, const char* key, bool& out) {
        if (!obj.contains(key)) return;
        // Numbers do not stand in for booleans: 0 and 1 are refused.
        if (!obj[key].is_boolean())
            Error(Join(path, key), "expected true or false");
        else
            out = obj[key].get<bool>();
    }

    /// [x, y, z] of finite numbers; with `positive` every component must be above 0.
    void Vec3(const json& obj, const std::string& path, const char* key, engine::Vector3& out,
              bool required, bool positive = false) {
        const std::string at = Join(path, key);
        if (!obj.contains(key)) {
            if (required) Error(at, "missing");
            return;
        }
        const json& v = obj[key];
        if (!v.is_array() || v.size() != 3) {
            Error(at, "expected [x, y, z]");
            return;
        }
        // Components are gathered here and copied out only when all three have passed, so a bad
        // one leaves the target as it was. Reading stops at the first bad component, which means
        // one error per vector at most.
        engine::Vector3 r;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) ||
                std::abs(v[i].get<double>()) > 1e6) {
                Error(fmt::format("{}[{}]", at, i), "not a usable number");
                return;
            }
            r[i] = v[i].get<float>();
            // Tests the value after its conversion to float, so a positive number too small for a
            // float, such as 1e-50, counts as 0 and is refused.
            if (positive && r[i] <= 0) {
                Error(fmt::format("{}[{}]", at, i), "must be above 0");
                return;
            }
        }
        out = r;
    }

    /// "#RRGGBB" or [r, g, b] with components 0 .. 1.
    void Colour(const json& obj, const std::string& path, const char* key, engine::Color& out) {
        if (!obj.contains(key)) return;
        const std::string at = Join(path, key);
        const json& v = obj[key];
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            unsigned rgb = 0;
            // The exact length and the digit test are needed because stoul alone would skip
            // leading spaces, accept a sign and stop quietly at the first character that is no
            // digit.
            if (s.size() == 7 && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                rgb = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
                // Each shift brings one byte to the bottom and the mask keeps it: "#FF8000"
                // becomes 255, 128, 0.
                out =
                    engine::Color::Rgb8(int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255);
                return;
            }
        } else if (v.is_array() && v.size() == 3) {
            engine::Color c;
            float* parts[] = {&c.r, &c.g, &c.b};
            bool ok = true;
            for (int i = 0; i < 3; ++i) {
                // Once one part fails, ok stays false and the remaining parts are not read; the
                // half-filled colour is then thrown away. The alpha is left as Color sets it.
                ok = ok && v[i].is_number() && v[i].get<double>() >= 0 && v[i].get<double>() <= 1;
                if (ok) *parts[i] = v[i].get<float>();
            }
            if (ok) {
                out = c;
                return;
            }
        }
        // Reached by each form that did not return above: a malformed string, a list of another
        // length, a part out of range or another type. The target is unchanged.
        Error(at, "expected \"#RRGGBB\" or [r, g, b] with parts 0 .. 1");
    }

    // Top-level keys are read with an empty path, which must not leave a leading dot: "sky" stays
    // "sky", while "road[2]" and "length" give "road[2].length".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) {
        return fmt::format("{}[{}]", path, i);
    }

private:
    const std::string& source_;
    std::vector<std::string>& errors_;
    // Members are initialised in the order they are declared, so this has to stay below errors_,
    // whose size it reads.
    size_t start_ = errors_.size();
};

// A hole piece's opening and pit; the opening (with its rim and wall) must fit the piece.
void ReadHolePiece(Reader& r, const json& v, const std::string& at, LevelRoadPiece& p) {
    r.Number(v, at, "radius", p.radius, false, 0.3f, 20);
    r.Number(v, at, "depth", p.depth, false, 0.5f, 20);
    // Radius and depth are range-checked on every piece, but only a hole has to make room for its
    // opening.
    if (p.type != LevelRoadPiece::Type::Hole) return;
    constexpr float kRim = 0.14f, kEnd = 0.3f;  // rim band; wall and far barrier
    // Touching the limit already fails. A piece 4 wide and 6 long allows a radius below 1.86 by
    // its width and below 2.7 by its length, so 1.8 fits and 1.9 does not.
    if (p.radius + kRim >= p.width * 0.5f || p.radius + kEnd >= p.length * 0.5f)
        r.Error(Reader::Join(at, "radius"),
                fmt::format("an opening of radius {} does not fit a piece {} wide and {} long "
                            "(radius + {} must stay under half the width, radius + {} under half "
                            "the length)",
                            p.radius, p.width, p.length, kRim, kEnd));
}

// Parse counts such a piece as an end of the level, next to the separate hole and helicopter
// boxes.
bool HasHolePiece(const LevelFile& f) {
    return std::any_of(f.road.begin(), f.road.end(), [](const LevelRoadPiece& p) {
        return p.type == LevelRoadPiece::Type::Hole;
    });
}

void ReadPiece(Reader& r, const json& v, const std::string& at, LevelRoadPiece& p) {
    // All piece types share this key list, so a key that matters to one type, such as "turn", is
    // accepted and range-checked on the others.
    if (!r.Object(v, at, {"type", "length", "width", "rise", "turn", "radius", "depth", "rails"}))
        return;
    const std::string typeAt = Reader::Join(at, "type");
    // A missing or unknown type leaves the piece at its default type, and the remaining keys are
    // still checked so that their problems show up in the same run.
    if (!v.contains("type") || !v["type"].is_string()) {
        r.Error(typeAt, "missing piece type (straight, ramp, curve, gap or hole)");
    } else {
        const std::string t = v["type"].get<std::string>();
        if (t == "straight")
            p.type = LevelRoadPiece::Type::Straight;
        else if (t == "ramp")
            p.type = LevelRoadPiece::Type::Ramp;
        else if (t == "curve")
            p.type = LevelRoadPiece::Type::Curve;
        else if (t == "gap")
            p.type = LevelRoadPiece::Type::Gap;
        else if (t == "hole")
            p.type = LevelRoadPiece::Type::Hole;
        else
            r.Error(typeAt, fmt::format("unknown piece type '{}'", t));
    }
    r.Number(v, at, "length", p.length, true, 0.1f, 500);
    r.Number(v, at, "width", p.width, false, 0.5f, 50);
    r.Number(v, at, "rise", p.rise, false, -100, 100);
    r.Number(v, at, "turn", p.turn, false, -180, 180);
    r.Bool(v, at, "rails", p.rails);
    // Has to come last: the fit test compares the radius with the length and width read above.
    ReadHolePiece(r, v, at, p);
}

// Serves the walls, collision boxes, drops and passes as well as the single goal, hole and
// helicopter. Position and size must be given, and a size needs all three parts above 0.
void ReadBox(Reader& r, const json& v, const std::string& at, LevelBox& b) {
    if (!r.Object(v, at, {"position", "size", "rotation", "colour"})) return;
    r.Vec3(v, at, "position", b.position, true);
    r.Vec3(v, at, "size", b.size, true, true);
    r.Vec3(v, at, "rotation", b.rotation, false);
    r.Colour(v, at, "colour", b.colour);
}

// Used for the top-level zones and for those nested in a gate; the path passed in tells them apart
// in the report.
void ReadZone(Reader& r, const json& v, const std::string& at, LevelForceZone& z) {
    if (!r.Object(v, at, {"position", "rotation", "radius", "intensity", "falloff", "mode"}))
        return;
    r.Vec3(v, at, "position", z.position, true);
    r.Vec3(v, at, "rotation", z.rotation, false);
    r.Number(v, at, "radius", z.radius, true, 0.01f, 100);
    // The sign is meaningful: ForceZoneLook shows a negative value as a reversed push, a pull
    // towards the centre or a turn the other way.
    r.Number(v, at, "intensity", z.intensity, true, -1000, 1000);
    r.Number(v, at, "falloff", z.falloff, false, 0, 10);
    // A zone may leave its mode out and keep the default, but a mode that is given must be one of
    // the three names.
    if (v.contains("mode")) {
        const std::string m = v["mode"].is_string() ? v["mode"].get<std::string>() : "";
        if (m == "directional")
            z.mode = LevelForceZone::Mode::Directional;
        else if (m == "radial")
            z.mode = LevelForceZone::Mode::Radial;
        else if (m == "vortex")
            z.mode = LevelForceZone::Mode::Vortex;
        else
            r.Error(Reader::Join(at, "mode"), "expected directional, radial or vortex");
    }
}

void ReadProp(Reader& r, const json& v, const std::string& at, LevelProp& p) {
    if (!r.Object(v, at, {"shape", "size", "position", "rotation", "colour", "dynamic", "mass"}))
        return;
    // Unlike a zone's mode, the shape is required: a prop without one gets the same error as a
    // prop with an unknown one.
    const std::string s =
        v.contains("shape") && v["shape"].is_string() ? v["shape"].get<std::string>() : "";
    if (s == "box")
        p.shape = LevelProp::Shape::Box;
    else if (s == "cylinder")
        p.shape = LevelProp::Shape::Cylinder;
    else if (s == "sphere")
        p.shape = LevelProp::Shape::Sphere;
    else
        r.Error(Reader::Join(at, "shape"), "expected box, cylinder or sphere");
    r.Vec3(v, at, "size", p.size, true, true);
    r.Vec3(v, at, "position", p.position, true);
    r.Vec3(v, at, "rotation", p.rotation, false);
    r.Colour(v, at, "colour", p.colour);
    r.Bool(v, at, "dynamic", p.dynamic);
    // Checked whether or not the prop is dynamic.
    r.Number(v, at, "mass", p.mass, false, 0.01f, 1000);
}

void ReadHint(Reader& r, const json& v, const std::string& at, AutoplayHint& h) {
    if (!r.Object(v, at, {"fromZ", "toZ", "drag"})) return;
    r.Number(v, at, "fromZ", h.fromZ, true);
    r.Number(v, at, "toZ", h.toZ, true);
    r.Number(v, at, "drag", h.drag, true, -0.1f, 0.1f);
    // Equal ends pass, but such a hint has no effect, since Level::HintAt leaves out the end of
    // the range. If either number failed above, its default is compared instead.
    if (h.toZ < h.fromZ) r.Error(Reader::Join(at, "toZ"), "must not be below fromZ");
}

void ReadGate(Reader& r, const json& v, const std::string& at, LevelGate& g) {
    if (!r.Object(v, at, {"position", "rotation", "width", "height", "forceZones"})) return;
    r.Vec3(v, at, "position", g.position, true);
    r.Vec3(v, at, "rotation", g.rotation, false);
    r.Number(v, at, "width", g.width, false, 0.5f, 50);
    r.Number(v, at, "height", g.height, false, 0.5f, 50);
    // A gate without zones is complete here; everything below concerns the nested list.
    if (!v.contains("forceZones")) return;
    const std::string zonesAt = Reader::Join(at, "forceZones");
    if (!v["forceZones"].is_array()) {
        r.Error(zonesAt, "expected a list");
        return;
    }
    for (size_t i = 0; i < v["forceZones"].size(); ++i) {
        LevelForceZone z;
        // The nested path names both lists, as in "gates[0].forceZones[1].radius".
        ReadZone(r, v["forceZones"][i], Reader::Index(zonesAt, i), z);
        // Stored even if it had problems, because Parse discards the whole file in that case.
        g.forceZones.push_back(z);
    }
}

void ReadDoor(Reader& r, const json& v, const std::string& at, LevelDoor& d) {
    if (!r.Object(v, at, {"position", "rotation", "width"})) return;
    r.Vec3(v, at, "position", d.position, true);
    r.Vec3(v, at, "rotation", d.rotation, false);
    // Only the position is required of a door; without a width it keeps the default.
    r.Number(v, at, "width", d.width, false, 1, 20);
}

void ReadPushButton(Reader& r, const json& v, const std::string& at, LevelPushButton& b) {
    if (!r.Object(v, at, {"position", "rotation"})) return;
    r.Vec3(v, at, "position", b.position, true);
    r.Vec3(v, at, "rotation", b.rotation, false);
}

void ReadPulsingPlatform(Reader& r, const json& v, const std::string& at, LevelPulsingPlatform& p) {
    if (!r.Object(v, at, {"position", "rotation", "size", "delay", "colour"})) return;
    r.Vec3(v, at, "position", p.position, true);
    r.Vec3(v, at, "rotation", p.rotation, false);
    r.Vec3(v, at, "size", p.size, false, true);
    r.Number(v, at, "delay", p.delay, false, 0, 600);
    // The field is assigned only when the key is there, so a platform without a colour keeps what
    // the struct starts with. The white starting value could remain only after a bad colour, and
    // then Parse rejects the file.
    if (v.contains("colour")) {
        engine::Color c = engine::Color::White();
        r.Colour(v, at, "colour", c);
        p.colour = c;
    }
}

void ReadWaterfall(Reader& r, const json& v, const std::string& at, LevelWaterfall& w) {
    if (!r.Object(v, at,
                  {"position", "rotation", "height", "width", "startDelay", "loop", "duration",
                   "rotate", "rotationRangeY", "move", "moveRangeX"}))
        return;
    r.Vec3(v, at, "position", w.position, true);
    r.Vec3(v, at, "rotation", w.rotation, false);
    r.Number(v, at, "height", w.height, false, 0.2f, 50);
    r.Number(v, at, "width", w.width, false, 0.1f, 20);
    r.Number(v, at, "startDelay", w.startDelay, false, 0, 600);
    r.Bool(v, at, "loop", w.loop);
    r.Number(v, at, "duration", w.duration, false, 0.05f, 600);
    r.Bool(v, at, "rotate", w.rotate);
    // The ranges are checked even when "rotate" or "move" is off, so a bad number is reported
    // before anyone switches the motion on. Both may be negative.
    r.Number(v, at, "rotationRangeY", w.rotationRangeY, false, -180, 180);
    r.Bool(v, at, "move", w.move);
    r.Number(v, at, "moveRangeX", w.moveRangeX, false, -50, 50);
}

void ReadSpinner(Reader& r, const json& v, const std::string& at, LevelSpinner& s) {
    if (!r.Object(v, at, {"position", "rotation", "length", "speed", "arms", "colour"})) return;
    r.Vec3(v, at, "position", s.position, true);
    r.Vec3(v, at, "rotation", s.rotation, false);
    r.Number(v, at, "length", s.length, false, 0.2f, 50);
    r.Number(v, at, "speed", s.speed, false, -3600, 3600);
    // Integer writes to an optional, so a local one stands between it and the plain field. An
    // absent or refused count leaves the spinner's default number of arms.
    std::optional<int> arms;
    r.Integer(v, at, "arms", arms, 1, 8);
    if (arms) s.arms = *arms;
    r.Colour(v, at, "colour", s.colour);
}

void ReadStopper(Reader& r, const json& v, const std::string& at, LevelStopper& s) {
    if (!r.Object(v, at, {"position", "size", "rotation", "colour"})) return;
    r.Vec3(v, at, "position", s.position, true);
    // Optional here, in contrast to ReadBox, but a given size must still be above 0 in each part.
    r.Vec3(v, at, "size", s.size, false, true);
    r.Vec3(v, at, "rotation", s.rotation, false);
    r.Colour(v, at, "colour", s.colour);
}

void ReadItem(Reader& r, const json& v, const std::string& at, LevelItem& item) {
    if (!r.Object(v, at, {"kind", "position", "rotation", "row"})) return;
    // Maps the names in the file to the kinds. A new kind needs an entry here and its name in both
    // error texts below.
    static constexpr std::pair<const char*, LevelItem::Kind> kKinds[] = {
        {"gem", LevelItem::Kind::Gem},
        {"food", LevelItem::Kind::Food},
        {"fire", LevelItem::Kind::Fire},
        {"match", LevelItem::Kind::Match},
        {"coin", LevelItem::Kind::Coin},
        {"blade", LevelItem::Kind::Blade},
        {"bulletPack", LevelItem::Kind::BulletPack}};
    const std::string kindAt = Reader::Join(at, "kind");
    if (!v.contains("kind") || !v["kind"].is_string()) {
        r.Error(kindAt, "missing item kind (gem, food, fire, match, coin, blade or bulletPack)");
    } else {
        const std::string k = v["kind"].get<std::string>();
        bool known = false;
        for (const auto& [name, kind] : kKinds) {
            if (k != name) continue;
            item.kind = kind;
            known = true;
        }
        if (!known)
            r.Error(kindAt, fmt::format("unknown item kind '{}' (gem, food, fire, match, coin, "
                                        "blade or bulletPack)",
                                        k));
    }
    r.Vec3(v, at, "rotation", item.rotation, false);
    const bool single = v.contains("position"), row = v.contains("row");
    // The two are equal when both keys are present or both are absent, and each of those is an
    // error: an item needs exactly one of them.
    if (single == row) {
        r.Error(at, single ? "has both a position and a row" : "needs a position or a row");
    } else if (single) {
        r.Vec3(v, at, "position", item.position, true);
    } else {
        const std::string rowAt = Reader::Join(at, "row");
        const json& rv = v["row"];
        if (!r.Object(rv, rowAt, {"from", "to", "count"})) return;
        // A row is kept as a single LevelItem: its start goes into position, its end into rowEnd,
        // and the count says how many items it stands for.
        r.Vec3(rv, rowAt, "from", item.position, true);
        r.Vec3(rv, rowAt, "to", item.rowEnd, true);
        std::optional<int> count;
        r.Integer(rv, rowAt, "count", count, 2, 100);
        // Integer passes over an absent key in silence, so a row without a count has to be
        // reported here.
        if (!rv.contains("count")) r.Error(Reader::Join(rowAt, "count"), "missing");
        // The fallback of 1 is used only after an error, since an accepted count is at least 2.
        item.count = count.value_or(1);
    }
}

void ReadTarget(Reader& r, const json& v, const std::string& at, LevelTarget& t) {
    if (!r.Object(v, at, {"kind", "position", "rotation", "size", "stack", "post"})) return;
    const std::string k =
        v.contains("kind") && v["kind"].is_string() ? v["kind"].get<std::string>() : "";
    if (k == "block") {
        t.kind = LevelTarget::Kind::Block;
        // Set before "size" is read, so that a size in the file replaces it. A board keeps the
        // size the struct starts with.
        t.size = {0.8f, 0.8f, 0.8f};
    } else if (k == "board") {
        t.kind = LevelTarget::Kind::Board;
    } else {
        r.Error(Reader::Join(at, "kind"), "expected block or board");
    }
    r.Vec3(v, at, "position", t.position, true);
    r.Vec3(v, at, "rotation", t.rotation, false);
    r.Vec3(v, at, "size", t.size, false, true);
    std::optional<int> stack;
    r.Integer(v, at, "stack", stack, 1, 20);
    if (stack) t.stack = *stack;
    // Zero is allowed for the post, unlike the parts of the size.
    r.Number(v, at, "post", t.post, false, 0, 20);
}

// Level::ShotBetween compares this z with each stretch of road covered.
void ReadShot(Reader& r, const json& v, const std::string& at, AutoplayShot& s) {
    if (!r.Object(v, at, {"z"})) return;
    r.Number(v, at, "z", s.z, true);
}

/// Reads the list at `key` into `out` with `read`; a missing key is an error only if
/// `required`.
template <class T, class F>
void ReadList(Reader& r, const json& doc, const char* key, std::vector<T>& out, F read,
              const char* missing = nullptr) {
    if (!doc.contains(key)) {
        // The message doubles as the switch: a list read with a text is required, one read without
        // it may be absent.
        if (missing) r.Error(key, missing);
        return;
    }
    if (!doc[key].is_array()) {
        r.Error(key, "expected a list");
        return;
    }
    for (size_t i = 0; i < doc[key].size(); ++i) {
        // Made anew for each entry, so keys left out fall back to the defaults and not to the
        // entry before.
        T item;
        read(r, doc[key][i], Reader::Index(key, i), item);
        // Entries with problems are added as well, which keeps positions in the list equal to the
        // indexes in the error paths.
        out.push_back(item);
    }
}

void ReadOptionalBox(Reader& r, const json& doc, const char* key, std::optional<LevelBox>& out) {
    if (!doc.contains(key)) return;
    LevelBox b;
    ReadBox(r, doc[key], key, b);
    // Set even if the box had problems, so a faulty hole or helicopter does not also draw the
    // complaint that the level has no end.
    out = b;
}

void ReadGround(Reader& r, const json& v, const std::string& at, LevelGround& g) {
    if (!r.Object(v, at, {"kind", "colour", "waterColour", "depth"})) return;
    if (v.contains("kind")) {
        const std::string k = v["kind"].is_string() ? v["kind"].get<std::string>() : "";
        if (k == "water")
            g.kind = LevelGround::Kind::Water;
        else if (k == "islands")
            g.kind = LevelGround::Kind::Islands;
        else if (k == "terrain")
            g.kind = LevelGround::Kind::Terrain;
        else
            r.Error(Reader::Join(at, "kind"), "expected water, islands or terrain");
    }
    // Both colours are assigned only when their keys are present; without them the ground keeps
    // its initial values.
    if (v.contains("colour")) {
        engine::Color c;
        r.Colour(v, at, "colour", c);
        g.colour = c;
    }
    if (v.contains("waterColour")) {
        engine::Color c;
        r.Colour(v, at, "waterColour", c);
        g.waterColour = c;
    }
    r.Number(v, at, "depth", g.depth, false, 1, 100);
}

}  // namespace

std::optional<LevelFile> LevelFile::Parse(std::string_view text, const std::string& source,
                                          std::vector<std::string>* errors) {
    std::vector<std::string> local;
    // A caller may pass null for the errors. They are then gathered in the local list, because
    // Failed needs a list to count.
    std::vector<std::string>& errs = errors ? *errors : local;
    Reader r(source, errs);
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Added directly, since there is no path to name yet. Without a document nothing more can
        // be checked, so this is the one problem reported.
        errs.push_back(fmt::format("{}: not valid JSON: {}", source, e.what()));
        return std::nullopt;
    }
    // Only a top level that is no object ends the reading here; an unknown key is noted and the
    // rest is still read.
    if (!r.Object(doc, "(top)",
                  {"name",       "sky",      "position",       "rotation",    "roadColour",
                   "road",       "walls",    "collisionBoxes", "goal",        "hole",
                   "drops",      "passes",   "helicopter",     "forceZones",  "props",
                   "hints",      "gates",    "doors",          "pushButtons", "pulsingPlatforms",
                   "waterfalls", "spinners", "stoppers",       "items",       "bullets",
                   "targets",    "shots",    "ground"}))
        return std::nullopt;

    LevelFile f;
    f.source = source;
    r.Integer(doc, "", "sky", f.sky, 0, 63);
    r.Vec3(doc, "", "position", f.position, false);
    r.Vec3(doc, "", "rotation", f.rotation, false);
    r.Colour(doc, "", "roadColour", f.roadColour);
    ReadList(r, doc, "road", f.road, ReadPiece,
             "missing road mesh path ContainerRoad/Road Mesh Holder (a list of pieces)");
    // Runs only when the road is a list, so a missing one is not reported twice. An empty list has
    // no solid piece and fails here.
    if (doc.contains("road") && doc["road"].is_array()) {
        bool solid = false;
        for (const auto& p : f.road)
            solid = solid || p.type != LevelRoadPiece::Type::Gap;
        if (!solid) r.Error("road", "needs at least one piece that is not a gap");
    }
    ReadList(r, doc, "walls", f.walls, ReadBox);
    ReadList(r, doc, "collisionBoxes", f.collisionBoxes, ReadBox);
    ReadOptionalBox(r, doc, "goal", f.goal);
    ReadOptionalBox(r, doc, "hole", f.hole);
    ReadList(r, doc, "drops", f.drops, ReadBox);
    ReadList(r, doc, "passes", f.passes, ReadBox);
    ReadOptionalBox(r, doc, "helicopter", f.helicopter);
    // The key must be present even for a level without wind: Level::GenerateBackground looks for
    // the holder by name and logs an error when there is none.
    ReadList(r, doc, "forceZones", f.forceZones, ReadZone,
             "missing ExternalForce holder (a list of force zones; [] for none)");
    ReadList(r, doc, "props", f.props, ReadProp);
    ReadList(r, doc, "hints", f.hints, ReadHint);
    ReadList(r, doc, "gates", f.gates, ReadGate);
    ReadList(r, doc, "doors", f.doors, ReadDoor);
    ReadList(r, doc, "pushButtons", f.pushButtons, ReadPushButton);
    ReadList(r, doc, "pulsingPlatforms", f.pulsingPlatforms, ReadPulsingPlatform);
    ReadList(r, doc, "waterfalls", f.waterfalls, ReadWaterfall);
    ReadList(r, doc, "spinners", f.spinners, ReadSpinner);
    ReadList(r, doc, "stoppers", f.stoppers, ReadStopper);
    ReadList(r, doc, "items", f.items, ReadItem);
    std::optional<int> bullets;
    r.Integer(doc, "", "bullets", bullets, 0, 100);
    // No "bullets" key means none at the start.
    f.bullets = bullets.value_or(0);
    ReadList(r, doc, "targets", f.targets, ReadTarget);
    ReadList(r, doc, "shots", f.shots, ReadShot);
    if (doc.contains("ground")) ReadGround(r, doc["ground"], "ground", f.ground);
    // A goal box alone does not count as an end. A hole piece in the road does, which is why the
    // road has to be read before this test.
    if (!f.hole && !f.helicopter && !HasHolePiece(f))
        r.Error("(top)", "needs an end: a hole or a helicopter");
    // Everything above has run by now, so the list holds the problems of the whole file.
    if (r.Failed()) return std::nullopt;
    return f;
}

std::optional<LevelFile> LevelFile::Load(const std::string& path,
                                         std::vector<std::string>* errors) {
    // Problems in the content are reported under the bare file name; only a file that cannot be
    // opened is reported with its full path.
    const std::string source = std::filesystem::path(path).filename().string();
    // Binary mode hands the bytes over without any change to the line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errors) errors->push_back(fmt::format("{}: cannot be opened", path));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file arrives here as empty text and is reported by Parse as invalid JSON.
    return Parse(text.str(), source, errors);
}

}  // namespace game
