// SPDX-License-Identifier: GPL-3.0-or-later
// The plain way to every distinct solution: each formula tree of four cards, canonicalised alone.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorix::every_tree {

/// An exact fraction, not necessarily in lowest terms; the denominator is never 0.
struct Ratio {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

/// One node of a formula tree: a card (op 0) or an operation + - x % of two earlier nodes.
struct Node {
    char op = 0;
    int value = 0;
    int left = -1;
    int right = -1;
};

/// A formula tree; its root is the last node.
using Tree = std::vector<Node>;

/// How a tree computes: its value, whether it is a formula at all (no division by 0 and no
/// part below 0), and whether every part of it is a whole number.
struct Reckoning {
    Ratio value;
    bool formula = true;
    bool whole = true;
};

/// Works a tree out exactly.
Reckoning Reckon(const Tree& tree);

/// The form of a tree as text, taken straight from the rules: every operation becomes a sum or
/// a product of its two sides, then sums inside sums and products inside products are merged and
/// the ones are dropped until nothing changes, and the parts are sorted.
std::string FormOf(const Tree& tree);

/// What the trees of one form tell about it.
struct FormFacts {
    /// One of its formulas is whole throughout.
    bool whole = false;
    /// The fewest pairs of brackets, then the fewest divisions, that one of its formulas needs
    /// when written out (among those whole throughout, if there are any): brackets only where
    /// reading from left to right, x % before + -, would give another tree.
    int brackets = 0;
    int divisions = 0;
};

/// The pairs of brackets that writing the tree out needs, read as described at `FormFacts`.
int BracketsOf(const Tree& tree);

/// Every form of a solution of the four values, with its facts: all 5 shapes x 24 orders x 64
/// choices of operators, each worked out on its own.
std::map<std::string, FormFacts> EveryForm(const std::array<int, 4>& values);

} // namespace quorix::every_tree
