/*
 * Turns a language value into a readable name by using its number as an index into a fixed table.
 */
#include "kit/VelmoraLanguages.h"

std::string LanguageName(VelmoraLanguages language) {
    // The order must follow the enum's numeric values: inserting or sorting names here would shift
    // the result for other languages.
    static const char* const NAMES[] = {
        "Afrikaans", "Arabic",     "Basque",    "Belarusian",    "Bulgarian", "Catalan",   "Chinese",
        "Czech",     "Danish",     "Dutch",     "English",       "Estonian",  "Faroese",   "Finnish",
        "French",    "German",     "Greek",     "Hebrew",        "Hugarian",  "Icelandic", "Indonesian",
        "Italian",   "Japanese",   "Korean",    "Latvian",       "Lithuanian", "Norwegian", "Polish",
        "Portuguese", "Romanian",  "Russian",   "SerboCroatian", "Slovak",    "Slovenian", "Spanish",
        "Swedish",   "Thai",       "Turkish",   "Ukrainian",     "Vietnamese", "ChineseSimplified",
        "ChineseTraditional", "Unknown", "Hindi"};
    const int v = static_cast<int>(language);
    // The table covers 0 to 43; a number outside it comes back as digits, so 44 gives "44".
    return v >= 0 && v < static_cast<int>(std::size(NAMES)) ? NAMES[v] : std::to_string(v);
}
