/*
 * Reads a Word file back: ReadWordPackage unzips every entry into a map from part name to bytes,
 * and WordBodyTexts parses "word/document.xml" from that map and collects the text of each w:t
 * element in document order.
 */
#include "WordPackage.h"

#include <zip.h>

#include <pugixml.hpp>

std::map<std::string, std::string> ReadWordPackage(const std::string& path) {
    std::map<std::string, std::string> parts;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) return parts;
    for (zip_int64_t k = 0; k < zip_get_num_entries(zip, 0); ++k) {
        zip_stat_t stat;
        zip_stat_index(zip, k, 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, k, 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // An entry whose name comes again replaces the earlier one.
        parts[stat.name] = bytes;
    }
    zip_discard(zip);
    return parts;
}

std::vector<std::string> WordBodyTexts(const std::string& path) {
    std::map<std::string, std::string> parts = ReadWordPackage(path);
    pugi::xml_document body;
    // Without that part, operator[] gives an empty string, which yields no texts.
    body.load_string(parts["word/document.xml"].c_str(), pugi::parse_default);
    std::vector<std::string> texts;
    for (const pugi::xpath_node& text : body.select_nodes("//w:t"))
        texts.push_back(text.node().text().get());
    return texts;
}
