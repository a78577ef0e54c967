// The substitute server's scenario files: any text either parses into steps or is refused
// with an error that names the line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<TScenarioStep> steps;
  std::string error;
  if (!ParseScenario(text, steps, error) && error.empty()) std::abort();
  for (const TScenarioStep& step : steps) UnescapeScenarioText(step.Line);
  UnescapeScenarioText(text);
  return 0;
}
