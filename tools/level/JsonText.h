#pragma once
// A stable, readable text form of scene JSON: short values stay on one line, long ones are
// broken one member a line. Numbers are rounded to millimetres (or thousandths) before they are
// written, so the text depends on the generator's arithmetic alone and is the same byte for byte
// on every machine.
#include <nlohmann/json.hpp>
#include <string>

namespace tools {

using Json = nlohmann::ordered_json;

// A number for scene data: whole values as integers, others rounded to three decimals.
Json num(double v);
Json vec(double x, double y);
Json vec(double x, double y, double z);
Json vec(double x, double y, double z, double w);

// The text of a document, ending in a newline.
std::string sceneText(const Json& doc);

}  // namespace tools
