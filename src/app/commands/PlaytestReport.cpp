/*
 * Renders playtest results as one HTML page and works out the median and means shown in it. The
 * Page constructor indexes the rows by layout and skill and finds the two maxima that scale the
 * drawings. Html then appends the summary, the curve and the layout table to one stream, in page
 * order. The sections walk the same sorted layouts and the report's skill list, so a player's
 * index there fixes both column and colour. Write passes the finished string to the output helper
 * and turns its message into a success flag.
 */
#include "app/commands/PlaytestReport.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "engine/core/OutputFile.h"

namespace App {

namespace {

const char* const COLOURS[] = {"#1f5fa8", "#c8462b", "#3c8c3c", "#7a4fa0"};
// Pixels. The margins leave a plot of 696 by 244; LEFT holds the tick numbers, BOTTOM the layout
// numbers and the axis title.
constexpr int CURVE_WIDTH = 760, CURVE_HEIGHT = 300, LEFT = 48, RIGHT = 16, TOP = 16, BOTTOM = 40;
constexpr int STRIP_WIDTH = 170, STRIP_HEIGHT = 18;

// Works in one pass over the input, so the ampersands it adds are not escaped again. The result
// fits element text and double-quoted attributes; bytes of UTF-8 sequences pass through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Packs three bytes into 24 bits and cuts them into four 6-bit digits. The single byte "M" (77)
// gives 19 and 16, then two pads: "TQ==".
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Past the end this reads 0, so the last group needs no special case. The unsigned cast
        // matters: a negative char would sign-extend and overwrite the neighbouring bytes in n.
        const auto byte = [&](size_t k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
        const unsigned n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        // The last two digits become padding when their byte does not exist, which keeps the
        // output length a multiple of four.
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// One decimal is enough for medians, which end in .0 or .5, and for pixel positions.
std::string Number(double v, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A step for axis ticks that gives about five of them up to `top`.
int TickStep(double top) {
    // The first step that needs at most six intervals wins: for 130, 20 gives 6.5 and is refused,
    // 25 gives 5.2 and is taken.
    for (int step : {5, 10, 20, 25, 50, 100, 200, 250, 500, 1000})
        if (top / step <= 6) return step;
    return 2000;
}

// Keeps a reference to the report and pointers into its rows, so the report must outlive the page
// and its rows must not be changed meanwhile.
class Page {
public:
    explicit Page(const PlaytestReport& report) : _report(report) {
        for (const PlaytestRow& r : report.rows) {
            _layouts.insert(r.layout);
            // A second row for the same layout and skill replaces the first here, though both
            // still count towards the maxima below.
            _rows[{r.layout, r.skill}] = &r;
            for (int m : r.movesToWin) _mostMoves = std::max(_mostMoves, m);
            _highestMedian = std::max(_highestMedian, r.MedianMovesToWin());
        }
    }

    std::string Html() const {
        std::ostringstream h;
        h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<title>Puckmerge balance report</title>\n<style>\n"
             "body{font-family:sans-serif;margin:24px;color:#222}\n"
             "table{border-collapse:collapse}\nth,td{border:1px solid #ccc;padding:3px 6px;text-align:right;"
             "vertical-align:middle}\nth{background:#eee}\ntd.notes{text-align:left;color:#a02020}\n"
             "tr.flagged{background:#fff3e0}\n.who{font-weight:bold}\n"
             "</style>\n</head>\n<body>\n<h1>Puckmerge balance report</h1>\n";
        // The command line is free text and may hold quotes or angle brackets, hence the escaping.
        h << "<p>" << _report.seeds << " seed" << (_report.seeds == 1 ? "" : "s") << " per layout and player; made by <code>"
          << Escape(_report.command) << "</code>.</p>\n<p>Players:";
        for (size_t s = 0; s < _report.skills.size(); ++s)
            h << (s ? "," : "") << " <span class=\"who\" style=\"color:" << Colour(s) << "\">" << Escape(_report.skills[s])
              << "</span>";
        h << ". A game is unfinished when it reached the move bound without a win or a loss.</p>\n<p>";
        if (_report.botClears > 0)
            h << "The players press the field clear when the fail warning shows, up to " << _report.botClears
              << " time" << (_report.botClears == 1 ? "" : "s") << " per level, and watch its rewarded ad.";
        else
            h << "The players never press the field clear (run with <code>--bot-clears N</code> to let them), so no "
                 "game here was saved by one.";
        h << "</p>\n";
        Summary(h);
        h << "<h2>Median moves to win across the cycle</h2>\n";
        Curve(h);
        h << "<h2>Layouts</h2>\n";
        Table(h);
        h << "</body>\n</html>\n";
        return h.str();
    }

private:
    // Wraps around after four colours, so a fifth player shares the first one's.
    static const char* Colour(size_t skill) { return COLOURS[skill % (sizeof COLOURS / sizeof *COLOURS)]; }
    // Null when the player has no row for the layout; callers must check.
    const PlaytestRow* Row(int layout, const std::string& skill) const {
        auto it = _rows.find({layout, skill});
        return it == _rows.end() ? nullptr : it->second;
    }

    // Adds up each player's rows over the layouts, giving one line per player. A player without
    // rows still gets a line of zeros.
    void Summary(std::ostringstream& h) const {
        h << "<table>\n<thead><tr><th>Player</th><th>Games</th><th>Won</th><th>Lost</th><th>Unfinished</th>"
             "<th>Layouts never lost</th><th>Layouts never won</th><th>Field clears used</th><th>Pucks outside the field</th>"
             "</tr></thead>\n<tbody>\n";
        for (const std::string& skill : _report.skills) {
            int games = 0, wins = 0, losses = 0, unfinished = 0, neverLost = 0, neverWon = 0, clears = 0, cleared = 0,
                outside = 0;
            for (int layout : _layouts)
                if (const PlaytestRow* r = Row(layout, skill)) {
                    // Failed and crashed games are counted as unfinished here, as in the layout
                    // table.
                    games += r->games, wins += r->wins, losses += r->losses, unfinished += r->unfinished + r->failed + r->crashed;
                    // The comparison adds 0 or 1. Without the games check, a row with no games
                    // would count as both never lost and never won.
                    neverLost += r->games > 0 && r->losses == 0;
                    neverWon += r->games > 0 && r->wins == 0;
                    clears += r->fieldClears, cleared += r->gamesCleared;
                    outside += r->pucksOutside;
                }
            h << "<tr><td>" << Escape(skill) << "</td><td>" << games << "</td><td>" << wins << "</td><td>" << losses
              << "</td><td>" << unfinished << "</td><td>" << neverLost << "</td><td>" << neverWon << "</td><td>"
              << (_report.botClears > 0 ? std::to_string(clears) + " in " + std::to_string(cleared) + " games"
                                        : std::string("none: never pressed"))
              << "</td><td>" << outside << "</td></tr>\n";
        }
        h << "</tbody>\n</table>\n";
    }

    void Curve(std::ostringstream& h) const {
        // The set's first and last elements are read next, which an empty set does not have.
        if (_layouts.empty()) return;
        const int first = *_layouts.begin(), last = *_layouts.rbegin();
        const int step = TickStep(std::max(_highestMedian, 1.0));
        // With no wins the quotient is 0 and is lifted to 1, so top becomes 5 and y does not
        // divide by zero.
        const double top = std::max(1, static_cast<int>((_highestMedian + step - 1) / step)) * static_cast<double>(step);
        const double plotW = CURVE_WIDTH - LEFT - RIGHT, plotH = CURVE_HEIGHT - TOP - BOTTOM;
        // A single layout sits in the middle, as the span would be zero. With layouts 1 to 33,
        // layout 17 lands at 48 + 16 * 696 / 32 = 396.
        auto x = [&](double layout) { return LEFT + (last == first ? plotW / 2 : (layout - first) * plotW / (last - first)); };
        // SVG's y grows downwards, so 0 moves is at 260 and top at 16.
        auto y = [&](double moves) { return TOP + plotH - moves / top * plotH; };
        h << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << CURVE_WIDTH << "\" height=\"" << CURVE_HEIGHT
          << "\" viewBox=\"0 0 " << CURVE_WIDTH << ' ' << CURVE_HEIGHT << "\" role=\"img\">\n"
          << "<title>Median moves to win per layout</title>\n";
        // Since top is a multiple of step, the last grid line falls on the plot's upper edge.
        for (int tick = 0; tick <= top; tick += step)
            h << "<line x1=\"" << LEFT << "\" x2=\"" << CURVE_WIDTH - RIGHT << "\" y1=\"" << Number(y(tick)) << "\" y2=\""
              << Number(y(tick)) << "\" stroke=\"#e4e4e4\"/><text x=\"" << LEFT - 6 << "\" y=\"" << Number(y(tick) + 4)
              << "\" font-size=\"11\" text-anchor=\"end\">" << tick << "</text>\n";
        // The cycle's blocks of eleven layouts.
        for (int edge = 11; edge < 33; edge += 11)
            if (edge >= first && edge < last)
                h << "<line x1=\"" << Number(x(edge + 0.5)) << "\" x2=\"" << Number(x(edge + 0.5)) << "\" y1=\"" << TOP
                  << "\" y2=\"" << TOP + plotH << "\" stroke=\"#999\" stroke-dasharray=\"4 3\"/>\n";
        for (int layout : _layouts)
            h << "<text x=\"" << Number(x(layout)) << "\" y=\"" << CURVE_HEIGHT - BOTTOM + 16
              << "\" font-size=\"10\" text-anchor=\"middle\">" << layout << "</text>\n";
        h << "<text x=\"" << LEFT + plotW / 2 << "\" y=\"" << CURVE_HEIGHT - 6
          << "\" font-size=\"12\" text-anchor=\"middle\">layout</text>\n";
        for (size_t s = 0; s < _report.skills.size(); ++s) {
            std::string points;
            for (int layout : _layouts) {
                const PlaytestRow* r = Row(layout, _report.skills[s]);
                // The line then runs straight from the previous layout with a win to the next one.
                if (!r || r->movesToWin.empty()) continue;  // no win: no point
                points += Number(x(layout)) + "," + Number(y(r->MedianMovesToWin())) + " ";
            }
            if (points.empty()) continue;
            h << "<polyline fill=\"none\" stroke=\"" << Colour(s) << "\" stroke-width=\"2\" points=\"" << points << "\"/>\n";
            // The dots mark the real values and carry a hover title. They also show a player with
            // just one point, for whom the polyline has no segment to draw.
            for (int layout : _layouts)
                if (const PlaytestRow* r = Row(layout, _report.skills[s]); r && !r->movesToWin.empty())
                    h << "<circle cx=\"" << Number(x(layout)) << "\" cy=\"" << Number(y(r->MedianMovesToWin()))
                      << "\" r=\"3\" fill=\"" << Colour(s) << "\"><title>layout " << layout << ", "
                      << Escape(_report.skills[s]) << ": median " << Number(r->MedianMovesToWin()) << " moves</title></circle>\n";
        }
        h << "</svg>\n";
    }

    // Every game won as a dot on one scale for the whole table, the median as a bar.
    void Strip(std::ostringstream& h, const PlaytestRow& r, size_t skill) const {
        // Leaves 4 pixels at both ends for the dots. If the longest win took 81 moves, the scale
        // is 2 and a 40-move win sits at 84.
        const double scale = (STRIP_WIDTH - 8) / static_cast<double>(std::max(_mostMoves, 1));
        h << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << STRIP_WIDTH << "\" height=\"" << STRIP_HEIGHT << "\">";
        h << "<line x1=\"4\" x2=\"" << STRIP_WIDTH - 4 << "\" y1=\"9\" y2=\"9\" stroke=\"#ddd\"/>";
        for (int m : r.movesToWin)
            h << "<circle cx=\"" << Number(4 + m * scale) << "\" cy=\"9\" r=\"2.5\" fill=\"" << Colour(skill)
              << "\" fill-opacity=\"0.6\"/>";
        // Without a win the median is 0, and a bar there would look like a result.
        if (!r.movesToWin.empty()) {
            const double at = 4 + r.MedianMovesToWin() * scale;
            h << "<line x1=\"" << Number(at) << "\" x2=\"" << Number(at) << "\" y1=\"2\" y2=\"16\" stroke=\"#000\"/>";
        }
        h << "</svg>";
    }

    // Each player takes seven columns: the two colspans, the second header row and the cells
    // written per row must agree on that number.
    void Table(std::ostringstream& h) const {
        h << "<table>\n<thead>\n<tr><th rowspan=\"2\">Layout</th><th rowspan=\"2\">Start</th>";
        for (size_t s = 0; s < _report.skills.size(); ++s)
            h << "<th colspan=\"7\" style=\"color:" << Colour(s) << "\">" << Escape(_report.skills[s]) << "</th>";
        h << "<th rowspan=\"2\">Notes</th></tr>\n<tr>";
        for (size_t s = 0; s < _report.skills.size(); ++s)
            h << "<th>Won</th><th>Lost</th><th>Unfinished</th><th>Moves to win (0 to " << _mostMoves
              << ")</th><th>Median</th><th>Obstacles broken per game</th><th>Pyramids released, field clears</th>";
        h << "</tr>\n</thead>\n<tbody>\n";
        for (int layout : _layouts) {
            std::string notes;
            // The notes depend on these exact skill names; a run without such a player gets no
            // note from it.
            const PlaytestRow* loose = Row(layout, "loose");
            const PlaytestRow* careful = Row(layout, "careful");
            if (loose && loose->games > 0 && loose->losses == 0) notes += "the loose player never lost. ";
            if (careful && careful->games > 0 && careful->wins == 0) notes += "the careful player never won. ";
            h << "<tr class=\"layout" << (notes.empty() ? "" : " flagged") << "\" id=\"layout-" << layout << "\"><td>"
              << layout << "</td><td>";
            // A layout without a picture keeps an empty Start cell.
            if (auto it = _report.thumbnails.find(layout); it != _report.thumbnails.end())
                h << "<img width=\"72\" alt=\"layout " << layout << " at its start\" src=\"data:image/png;base64,"
                  << Base64(it->second) << "\">";
            h << "</td>";
            for (size_t s = 0; s < _report.skills.size(); ++s) {
                const PlaytestRow* r = Row(layout, _report.skills[s]);
                if (!r) {
                    // One wide blank cell keeps the later players and the notes in their own
                    // columns.
                    h << "<td colspan=\"7\"></td>";
                    continue;
                }
                // The total comes first, then its parts: 1 unfinished and 2 failed show as "3 (2
                // failed)".
                h << "<td>" << r->wins << "</td><td>" << r->losses << "</td><td>" << r->unfinished + r->failed + r->crashed
                  << (r->failed ? " (" + std::to_string(r->failed) + " failed)" : "")
                  << (r->crashed ? " (" + std::to_string(r->crashed) + " crashed)" : "") << "</td><td>";
                Strip(h, *r, s);
                // A dash separates "no win" from a median, which would otherwise print as 0.0.
                h << "</td><td>" << (r->movesToWin.empty() ? std::string("-") : Number(r->MedianMovesToWin())) << "</td><td>"
                  << Number(r->MeanObstaclesBroken()) << "</td><td>" << r->pyramidsReleased << ", " << r->fieldClears
                  << "</td>";
            }
            h << "<td class=\"notes\">" << Escape(notes) << "</td></tr>\n";
        }
        h << "</tbody>\n</table>\n";
    }

    const PlaytestReport& _report;
    std::set<int> _layouts;
    std::map<std::pair<int, std::string>, const PlaytestRow*> _rows;
    int _mostMoves = 0;
    double _highestMedian = 0;
};

}  // namespace

double PlaytestRow::MedianMovesToWin() const {
    if (movesToWin.empty()) return 0;
    // Sorts a copy, so the method stays const and the row keeps its order.
    std::vector<int> m = movesToWin;
    std::sort(m.begin(), m.end());
    const size_t n = m.size();
    // An even count averages the middle pair, and dividing by 2.0 keeps the half: 20 and 25 give
    // 22.5.
    return n % 2 ? m[n / 2] : (m[n / 2 - 1] + m[n / 2]) / 2.0;
}

// Both means return 0 rather than divide by a zero count.
double PlaytestRow::MeanLevelTime() const { return timed ? timeSum / timed : 0; }
double PlaytestRow::MeanObstaclesBroken() const { return games ? static_cast<double>(obstaclesBroken) / games : 0; }

// The temporary Page lives until the end of this expression, well within the report's lifetime.
std::string PlaytestReport::Html() const { return Page(*this).Html(); }

bool PlaytestReport::Write(const std::string& path, std::string& error) const {
    // An empty message means success, so error is also cleared of older text when the write works.
    error = Engine::WriteOutputFile(path, Html());
    return error.empty();
}

}  // namespace App
