#pragma once
// A Word document as the tests read it back: the parts of its package, and the texts of its body.
#include <map>
#include <string>
#include <vector>

// Every part of the package by its name ("word/document.xml"); none when it cannot be opened.
std::map<std::string, std::string> ReadWordPackage(const std::string& path);

// The texts of the document's body in their order, one for each run of text.
std::vector<std::string> WordBodyTexts(const std::string& path);
