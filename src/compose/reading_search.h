// Whether a grid has one reading only. A reading puts into every letter square
// a character of its own column's pool, each pool character used at most once,
// so that every token of every row (a run of letter squares between blank
// squares) is made of words of the list (word_list.h). The quotation is one
// reading; the search looks for the others, column by column over the trie.
// The command that prints is make_check.h; make_words.h loads the lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compose/word_list.h"
#include "puzzle/acrostic_record.h"

namespace oq::compose {

constexpr int kMaxReadingRows = 4;

// The grid of one acrostic as the search sees it.
struct ReadingGrid {
  // One text per grid row, all the same length (the columns): the quotation's
  // character in each square, a space for a blank square.
  std::vector<std::string> quotation;
  // One text per column: the characters of its pool, in any order.
  std::vector<std::string> pools;
};

// The grid of a record's answers. Nothing, with the reason in `problem`, when
// the record is damaged or holds what no creator writes: a pool character that
// is not a letter or punctuation, or a pool that lacks its column's letters.
std::optional<ReadingGrid> GridFromRecord(const puzzle::AcrosticRecord& record, std::string& problem);

// A token of a row: its first column (from 0) and its length.
struct RowToken {
  int start = 0;
  int length = 0;
};
std::vector<RowToken> TokensOfRow(const std::string& row);

// The words of the quotation, for the trie's extra words: each token through
// WordsOfToken.
std::vector<std::string> QuotationWords(const ReadingGrid& grid);

struct ReadingLimits {
  // Other readings to find before stopping; at least 1. FindReadingGraph
  // finds them all and does not look at it.
  int maxOthers = 5;
  // Asked every kStepsPerDeadlineCheck steps; the search gives up once it
  // answers true. Empty: no limit.
  std::function<bool()> expired;
  // Slots of the table of column starts the search remembers (about 40
  // bytes each, filled to half at most); once it is full the search stays
  // right and only gets slower.
  std::size_t maxRememberedStates = std::size_t{1} << 19;
  // Edges FindReadingGraph keeps at most (8 bytes each) before it gives up.
  std::size_t maxGraphEdges = std::size_t{1} << 21;
};
constexpr std::uint64_t kStepsPerDeadlineCheck = 1024;

enum class ReadingVerdict {
  kUnique,     // every reading looked at: the quotation is the only one
  kNotUnique,  // `others` holds at least one other reading
  kUndecided,  // given up before any other reading was found
  kNoReading,  // not even the quotation reads (a grid GridFromRecord refuses)
};

struct ReadingResult {
  ReadingVerdict verdict = ReadingVerdict::kUndecided;
  // Other readings, in the shape of ReadingGrid::quotation, in search order.
  std::vector<std::vector<std::string>> others;
  // Whether `others` is every other reading (the search ran to its end).
  bool complete = false;
  std::uint64_t steps = 0;  // characters tried in squares
};

// Looks for readings other than the quotation. The quotation's own words
// count as words (they must be in `trie`, at least as extra words); other
// extra words of the trie do not. Each distinct reading is found once,
// however many equal characters a pool holds.
ReadingResult FindOtherReadings(const ReadingGrid& grid, const WordTrie& trie, const ReadingLimits& limits);

// Every reading at once, however many. What columns c and on can hold depends
// only on where each row's token stands in the trie before column c, so the
// readings are the paths through a graph in layers: a node of layer c is such
// a standing, an edge from it one way to fill column c. Only nodes from which
// the last layer can be reached are kept, so every path is a reading, and
// every reading one path. Layer 0 holds the start node and layer `columns`
// the end node, each numbered 0.
struct ReadingGraph {
  struct Edge {
    std::array<char, kMaxReadingRows> column;  // top to bottom, ' ' for a blank square
    int32_t to;                                // a node of the next layer
  };
  struct Layer {
    std::vector<Edge> edges;
    std::vector<uint32_t> firstEdge{0};  // node n's edges are [firstEdge[n], firstEdge[n + 1])
    std::size_t Nodes() const { return firstEdge.size() - 1; }
  };
  int rows = 0;
  std::vector<Layer> layers;
};

struct ReadingGraphResult {
  // kNotUnique when the graph holds a path other than the quotation's.
  ReadingVerdict verdict = ReadingVerdict::kUndecided;
  // When the search gave up (the time or the edges ran out), a part: its
  // paths are readings, but not every reading is among them.
  ReadingGraph graph;
  bool complete = false;
  bool outOfRoom = false;  // gave up for want of room for edges, not of time
  std::uint64_t steps = 0;
};
ReadingGraphResult FindReadingGraph(const ReadingGrid& grid, const WordTrie& trie, const ReadingLimits& limits);

// The number of paths from each node of each layer to the end, at most
// kManyReadings: [layer][node].
constexpr std::uint64_t kManyReadings = ~std::uint64_t{0};
std::vector<std::vector<std::uint64_t>> PathsToEnd(const ReadingGraph& graph);

// The node the quotation passes in each layer, -1 from where it leaves the graph.
std::vector<int32_t> QuotationPath(const ReadingGraph& graph, const ReadingGrid& grid);

// Up to `max` of the graph's paths as rows, in the order of its edges.
std::vector<std::vector<std::string>> GraphReadings(const ReadingGraph& graph, const ReadingGrid& grid,
                                                    std::size_t max);

}  // namespace oq::compose
