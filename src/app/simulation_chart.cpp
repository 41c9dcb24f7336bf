/*
 * Turns the figures of finished games into one picture of four panels. PlotFigures checks its
 * input, builds a throwaway world on the headless backend, has BuildChart fill it and hands it to
 * the caller's writer while that world still exists. BuildChart reduces the games to Series by
 * binning, counting or taking percentiles, and DrawPanel scales each one to its own plot. What is
 * visible is an Image or Text object placed through Canvas, so the layout arithmetic can stay in
 * picture pixels.
 */
#include "app/simulation_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backends/headless/headless_backend.hpp"
#include "app/percentile.hpp"
#include "board/number_names.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

namespace {

constexpr engine::Vec2 kPicture{1200.0f, 900.0f};
constexpr engine::Color kBackground = engine::Color::FromRgb(0x1a1c33);
constexpr engine::Color kPanel = engine::Color::FromRgb(0x25284a);
constexpr engine::Color kInk = engine::Color::FromRgb(0xeceef8);
constexpr engine::Color kFaint = engine::Color::FromRgb(0x585c80);
constexpr engine::Color kBar = engine::Color::FromRgb(0xfaa833);
constexpr engine::Color kBand = engine::Color::FromRgb(0x5ac0e6);

// One bar, or one point with a band, per category, its label under the axis.
struct Series {
  // With bands, low and high must be as long as values, since DrawPanel reads all three at the
  // same index; labels may be shorter.
  std::vector<double> values;
  std::vector<double> low, high;  // a band per point; empty for bars
  std::vector<std::string> labels;
};

// Places objects by their rectangle in picture pixels (origin top left, y down).
class Canvas {
 public:
  explicit Canvas(engine::World& world) : world_(world) {}

  void Box(float left, float top, float width, float height, engine::Color color, float corner = 0) {
    auto& image = Place("Box", left, top, width, height).AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = corner;
  }

  void Label(float left, float top, float width, const std::string& text, float size,
             engine::TextAlignment alignment = engine::TextAlignment::Center, bool bold = false) {
    auto& label = Place("Label", left, top, width, size * 1.4f).AddComponent<engine::Text>(text);
    label.color = kInk;
    label.fontSize = size;
    label.bold = bold;
    label.alignment = alignment;
  }

 private:
  // Object positions are centres measured from the picture's middle with y up, so half the size
  // and half the picture enter and y is flipped. A box of 580 by 430 at (15, 15) is centred on (15
  // + 290 - 600, 450 - (15 + 215)) = (-295, 220).
  engine::GameObject& Place(const char* name, float left, float top, float width, float height) {
    engine::GameObject& object = world_.CreateObject(name);
    object.position = {left + width / 2 - kPicture.x / 2, kPicture.y / 2 - (top + height / 2), 0.0f};
    object.size = {width, height};
    return object;
  }

  engine::World& world_;
};

std::string Format(const char* format, double value) {
  // Longer text is cut to 31 characters and still terminated, as snprintf keeps to the size it is
  // given.
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A panel: title, grid lines with their values, the series, the axis name.
void DrawPanel(Canvas& canvas, float left, float top, float width, float height, const std::string& title,
               const std::string& axis, const Series& series) {
  canvas.Box(left, top, width, height, kPanel, 16);
  canvas.Label(left + 20, top + 12, width - 40, title, 24, engine::TextAlignment::Left, true);
  // The margins hold the title above, the tick values on the left, and the item labels and axis
  // name below; a panel of 580 by 430 keeps a plot of 485 by 290.
  const float plotLeft = left + 70, plotTop = top + 60, plotWidth = width - 95, plotHeight = height - 140;
  double most = 0;
  for (std::size_t i = 0; i < series.values.size(); ++i) {
    most = std::max(most, series.high.empty() ? series.values[i] : series.high[i]);
  }
  // A series that is empty or all zeros would otherwise make y() below divide by zero.
  if (most <= 0) most = 1;
  for (int tick = 0; tick <= 4; ++tick) {
    const float y = plotTop + plotHeight - plotHeight * static_cast<float>(tick) / 4.0f;
    canvas.Box(plotLeft, y, plotWidth, 1.5f, kFaint);
    canvas.Label(left + 4, y - 11, 60, Format("%.0f", most * tick / 4.0), 15, engine::TextAlignment::Right);
  }
  const std::size_t n = series.values.size();
  const float slot = n ? plotWidth / static_cast<float>(n) : plotWidth;
  // Rounded up so that at most eight labels are drawn: 8 items are all labelled, 12 give (12 + 7)
  // / 8 = 2, so every second one is.
  const std::size_t labelEvery = std::max<std::size_t>(1, (n + 7) / 8);
  auto y = [&](double value) { return plotTop + plotHeight - static_cast<float>(plotHeight * value / most); };
  for (std::size_t i = 0; i < n; ++i) {
    const float x = plotLeft + slot * static_cast<float>(i);
    if (series.low.empty()) {
      canvas.Box(x + slot * 0.08f, y(series.values[i]), slot * 0.84f, plotTop + plotHeight - y(series.values[i]), kBar, 3);
    } else {
      // The extra pixel keeps a band visible where its two percentiles coincide.
      canvas.Box(x + slot / 2 - 3, y(series.high[i]), 6, y(series.low[i]) - y(series.high[i]) + 1, kBand, 3);
      // A corner radius of half the side makes the square a dot, centred on the value.
      canvas.Box(x + slot / 2 - 8, y(series.values[i]) - 8, 16, 16, kBar, 8);
    }
    if (i % labelEvery == 0 && i < series.labels.size()) {
      canvas.Label(x + slot / 2 - 50, plotTop + plotHeight + 8, 100, series.labels[i], 15);
    }
  }
  canvas.Label(left, top + height - 42, width, axis, 17);
}

// Counts of the values in equal bins from the lowest to the highest.
Series Histogram(const std::vector<double>& values, int bins, const std::function<std::string(double)>& label) {
  Series series;
  // The values must not be empty, as both iterators are dereferenced; PlotFigures turns away an
  // empty set before it gets here.
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  // Equal values would give a span of zero to divide by; with this floor they all land in the
  // first bin.
  const double low = *lowest, span = std::max(*highest - *lowest, 1e-9);
  series.values.assign(static_cast<std::size_t>(bins), 0);
  // The highest value computes to `bins`, one past the end, and is pulled into the last bin: from
  // 0 to 120 in 12 bins, 120 gives 12 and becomes 11, while 35 gives 3. Each label names its bin's
  // lower edge.
  for (double value : values) ++series.values[static_cast<std::size_t>(std::min(bins - 1, static_cast<int>((value - low) / span * bins)))];
  for (int bin = 0; bin < bins; ++bin) series.labels.push_back(label(low + span * bin / bins));
  return series;
}

std::string ScoreLabel(double log10) {
  // A double ends near 1.8e308, beyond which pow would give infinity, so from 300 on the exponent
  // itself is printed. Below that the power is rounded to a whole score: 3.5 becomes 3162.
  if (log10 >= 300) return Format("1e%.0f", log10);
  return ScoreShortFormOf(engine::FromDouble(std::round(std::pow(10.0, log10))));
}

void BuildChart(engine::World& world, const std::vector<GameFigures>& figures) {
  Canvas canvas(world);
  canvas.Box(0, 0, kPicture.x, kPicture.y, kBackground);
  std::vector<double> scores, moves;
  int lowestBlock = 1 << 20, highestBlock = 0;
  for (const GameFigures& game : figures) {
    scores.push_back(game.scoreLog10);
    moves.push_back(game.moves);
    lowestBlock = std::min(lowestBlock, game.highestExponent);
    highestBlock = std::max(highestBlock, game.highestExponent);
  }
  Series blocks;
  // Exponents between the extremes that no game ended on keep a bar of zero, so the axis has no
  // gaps: games at 10 and 12 alone still give three bars.
  for (int e = lowestBlock; e <= highestBlock; ++e) {
    blocks.values.push_back(static_cast<double>(
        std::count_if(figures.begin(), figures.end(), [e](const GameFigures& g) { return g.highestExponent == e; })));
    blocks.labels.push_back(TileShortFormOf(PowerOfTwo(e)).text);
  }
  // A removal is shown while at least a tenth of the games reached it.
  Series removals;
  // Round k gathers removal k + 1 from the games that got that far, so its percentiles leave the
  // others out. Of 200 games, 20 are enough (20 * 10 is not below 200) and 19 end the loop, which
  // must end because k outgrows the longest list.
  for (std::size_t k = 0;; ++k) {
    std::vector<double> at;
    for (const GameFigures& game : figures) {
      if (k < game.removalMoves.size()) at.push_back(game.removalMoves[k]);
    }
    if (at.empty() || at.size() * 10 < figures.size()) break;
    removals.values.push_back(Percentile(at, 50));
    removals.low.push_back(Percentile(at, 10));
    removals.high.push_back(Percentile(at, 90));
    removals.labels.push_back(std::to_string(k + 1));
  }
  const float width = 580, height = 430;
  DrawPanel(canvas, 15, 15, width, height, "Final score", "games per score (log scale)",
            Histogram(scores, 12, ScoreLabel));
  DrawPanel(canvas, 605, 15, width, height, "Highest block", "games per highest block", blocks);
  DrawPanel(canvas, 15, 455, width, height, "Game length", "games per number of moves",
            Histogram(moves, 12, [](double m) { return Format("%.0f", m); }));
  DrawPanel(canvas, 605, 455, width, height, "Moves to each removal", "removal: median, 10th to 90th pct", removals);
}

}  // namespace

bool PlotFigures(const std::vector<GameFigures>& figures, const std::string& path, const PictureWriter& write,
                 std::string& error) {
  if (figures.empty()) {
    error = "no games to draw";
    return false;
  }
  if (!write) {
    error = "this build draws no pictures";
    return false;
  }
  // The backend and the store are declared before the world because locals are destroyed in
  // reverse order: the world's services come from the one and point to the other.
  backends::HeadlessBackend backend;
  backend.platform.SetScreenSize(kPicture);
  engine::MemoryPreferenceStore prefs;
  engine::World world(backend.MakeServices(&prefs));
  BuildChart(world, figures);
  return write(world, path, error);
}

}  // namespace tarnvelt
