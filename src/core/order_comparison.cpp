#include "core/order_comparison.h"

#include "core/messages.h"
#include "core/order_ladder.h"
#include "core/report/report.h"
#include "core/tolerance.h"
#include "engine/approximation.h"

namespace kalvorin::core {

std::string ApproximationTitle(engine::Approximation approximation) {
  return std::string(engine::DescriptorOf(approximation).RussianName);
}

OrderComparison CompareApproximations(const RunInputs& inputs, int steps) {
  OrderComparison c;
  const ToleranceCaptions tolerance = CaptionsFor(inputs.Current.ToleranceSystem);
  const std::size_t edges = HasFourEdges(inputs.Current.FilterKind) ? 4 : 2;
  c.Captions = {std::string(messages::ComparisonApproximation), "N", "1: " + std::string(tolerance.TableFirst),
                "1: " + std::string(tolerance.TableSecond), "2: " + std::string(tolerance.TableFirst),
                "3: " + std::string(tolerance.TableSecond)};
  for (const char* variant : {"4: ", "5: "})
    for (std::size_t i = 0; i < edges; ++i) c.Captions.push_back(variant + std::string(messages::CaptionEdges[i]));

  for (int index = 0; index < engine::ApproximationCount; ++index) {
    RunInputs one = inputs;
    one.Current.Approximation = engine::ApproximationFromIndex(index);
    const OrderLadderOutcome ladder = OrderLadder(one, steps);
    c.Messages.push_back(ladder.Designed ? std::string() : ladder.Message);
    if (!ladder.Designed) continue;
    for (std::size_t r = 0; r < ladder.Rungs.size(); ++r) {
      const LadderRung& rung = ladder.Rungs[r];
      ComparisonRow row;
      row.Approximation = one.Current.Approximation;
      row.Order = rung.Order;
      row.PrototypeOrder = rung.PrototypeOrder;
      row.MinimalOrder = r == 0;
      row.Cells = {ApproximationTitle(row.Approximation), std::to_string(rung.Order)};
      row.Values = {std::nullopt, static_cast<double>(rung.Order)};
      // (variant index, cell index): the tolerances' cells, then the edges of 4 and 5.
      std::vector<std::pair<std::size_t, std::size_t>> cells = {{0, 0}, {0, 1}, {1, 0}, {2, 1}};
      for (std::size_t v : {3u, 4u})
        for (std::size_t i = 0; i < edges; ++i) cells.emplace_back(v, 2 + i);
      for (const auto& [v, i] : cells) {
        const VariantRow* variant = v < rung.Rows.size() ? &rung.Rows[v] : nullptr;
        if (!variant || !variant->Available || i >= variant->Cells.size()) {
          row.Cells.emplace_back(messages::Unavailable);
          row.Values.emplace_back(std::nullopt);
          continue;
        }
        row.Cells.push_back(variant->Cells[i]);
        if (i == 0)
          row.Values.push_back(variant->FirstExact);
        else if (i == 1)
          row.Values.push_back(variant->SecondExact);
        else
          row.Values.push_back(i - 2 < variant->Edges.size() ? std::optional<double>(variant->Edges[i - 2]) : std::nullopt);
      }
      c.Rows.push_back(std::move(row));
    }
  }
  return c;
}

std::string ComparisonText(const OrderComparison& c, bool csv) {
  std::string out;
  auto line = [&](const std::vector<std::string>& cells, bool numbers) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) out += csv ? ',' : '\t';
      std::string cell = cells[i];
      // A CSV file's numbers are read with the point, whatever the locale's separator
      // the table shows (the first column is the approximation's name).
      if (csv && numbers && i > 0)
        for (char& ch : cell)
          if (ch == ',') ch = '.';
      out += csv ? CsvField(cell) : cell;
    }
    out += csv ? "\r\n" : "\n";
  };
  line(c.Captions, false);
  for (const ComparisonRow& row : c.Rows) line(row.Cells, true);
  return out;
}

}  // namespace kalvorin::core
