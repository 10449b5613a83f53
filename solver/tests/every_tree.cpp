// SPDX-License-Identifier: GPL-3.0-or-later
// Every formula tree of four cards worked out and canonicalised one by one, the rules read as
// rewriting steps: the test's judge of the distinct solutions and the benchmark's reference.
#include "solver/tests/every_tree.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorix::every_tree {
namespace {

Ratio Reduced(std::int64_t num, std::int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const std::int64_t g = std::gcd(num, den);
    return g > 1 ? Ratio{num / g, den / g} : Ratio{num, den};
}

/// `a op b`; false for a division by 0.
bool Operate(const Ratio& a, char op, const Ratio& b, Ratio& out) {
    switch (op) {
    case '+':
        out = Reduced(a.num * b.den + b.num * a.den, a.den * b.den);
        return true;
    case '-':
        out = Reduced(a.num * b.den - b.num * a.den, a.den * b.den);
        return true;
    case 'x':
        out = Reduced(a.num * b.num, a.den * b.den);
        return true;
    default:
        if (b.num == 0)
            return false;
        out = Reduced(a.num * b.den, a.den * b.num);
        return true;
    }
}

// ---- forms as the rules state them

/// A sum ('s'), a product ('p') or a card ('c'); each part of a sum or product carries its sign
/// there: + or - for a term, multiplying or dividing for a factor.
struct Form {
    char kind = 'c';
    int value = 0;
    int sign = 1; // within the sum or product that holds it
    std::vector<Form> parts;

    bool IsCardOne() const { return kind == 'c' && value == 1; }
};

Form Literal(const Tree& tree, int at, int sign) {
    const Node& node = tree[at];
    Form form;
    form.sign = sign;
    if (node.op == 0) {
        form.value = node.value;
        return form;
    }
    form.kind = node.op == '+' || node.op == '-' ? 's' : 'p';
    form.parts.push_back(Literal(tree, node.left, 1));
    form.parts.push_back(Literal(tree, node.right, node.op == '-' || node.op == '%' ? -1 : 1));
    return form;
}

/// One pass of every rule over the form and all below it; true when something changed.
bool Rewrite(Form& form) {
    bool changed = false;
    for (Form& part : form.parts)
        changed |= Rewrite(part);
    if (form.kind == 'c')
        return changed;
    // A sum inside a sum, or a product inside a product, gives up its parts to it.
    std::vector<Form> parts;
    for (Form& part : form.parts) {
        if (part.kind == form.kind) {
            for (Form& piece : part.parts) {
                piece.sign *= part.sign;
                parts.push_back(std::move(piece));
            }
            changed = true;
        } else {
            parts.push_back(std::move(part));
        }
    }
    form.parts = std::move(parts);
    if (form.kind == 'p') {
        const bool other = std::any_of(form.parts.begin(), form.parts.end(),
                                       [](const Form& p) { return !p.IsCardOne(); });
        if (!other) {
            form = Form{'c', 1, form.sign, {}};
            return true;
        }
        const auto before = form.parts.size();
        std::erase_if(form.parts, [](const Form& p) { return p.IsCardOne(); });
        changed |= form.parts.size() != before;
        if (form.parts.size() == 1 && form.parts[0].sign == 1) {
            Form only = std::move(form.parts[0]);
            only.sign = form.sign;
            form = std::move(only);
            return true;
        }
    }
    return changed;
}

std::string Text(const Form& form) {
    if (form.kind == 'c')
        return std::to_string(form.value);
    std::vector<std::string> parts;
    for (const Form& part : form.parts) {
        parts.emplace_back(1, part.sign > 0 ? '+' : '-');
        parts.back() += Text(part);
    }
    std::sort(parts.begin(), parts.end());
    std::string text = form.kind == 's' ? "sum<" : "product<";
    for (const auto& part : parts)
        text += part + ",";
    return text + ">";
}

// The five ways to bracket four cards, in postfix: L a card, O an operation.
constexpr const char* kShapes[5] = {"LLOLOLO", "LLLOOLO", "LLOLLOO", "LLLOLOO", "LLLLOOO"};
constexpr char kOps[4] = {'+', '-', 'x', '%'};

} // namespace

Reckoning Reckon(const Tree& tree) {
    std::vector<Ratio> values(tree.size());
    Reckoning result;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const Node& node = tree[i];
        if (node.op == 0) {
            values[i] = {node.value, 1};
        } else if (!Operate(values[node.left], node.op, values[node.right], values[i])) {
            result.formula = false;
            return result;
        }
        result.formula &= values[i].num >= 0;
        result.whole &= values[i].den == 1;
    }
    result.value = values.back();
    return result;
}

std::string FormOf(const Tree& tree) {
    Form form = Literal(tree, static_cast<int>(tree.size()) - 1, 1);
    while (Rewrite(form)) {
    }
    return Text(form);
}

int BracketsOf(const Tree& tree) {
    const auto additive = [&](int at) { return tree[at].op == '+' || tree[at].op == '-'; };
    int brackets = 0;
    for (const Node& node : tree) {
        if (node.op == 0)
            continue;
        if (additive(node.left) && !(node.op == '+' || node.op == '-'))
            ++brackets;
        const Node& right = tree[node.right];
        if (right.op != 0 && (additive(node.right) || !(node.op == '+' || node.op == '-')))
            ++brackets;
    }
    return brackets;
}

std::map<std::string, FormFacts> EveryForm(const std::array<int, 4>& values) {
    std::map<std::string, FormFacts> forms;
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        for (const char* shape : kShapes)
            for (int ops = 0; ops < 64; ++ops) {
                // Worked out on a small stack first; only a tree that makes 24 is built.
                Ratio stack[4];
                int depth = 0, card = 0, op = 0;
                bool formula = true, whole = true;
                for (const char* step = shape; *step && formula; ++step) {
                    if (*step == 'L') {
                        stack[depth++] = {values[order[card++]], 1};
                        continue;
                    }
                    Ratio out;
                    formula = Operate(stack[depth - 2], kOps[ops >> (2 * op++) & 3],
                                      stack[depth - 1], out) &&
                              out.num >= 0;
                    whole &= out.den == 1;
                    stack[--depth - 1] = out;
                }
                if (!formula || stack[0].num != 24 * stack[0].den)
                    continue;
                Tree tree;
                std::vector<int> pending;
                card = op = 0;
                for (const char* step = shape; *step; ++step) {
                    if (*step == 'L') {
                        tree.push_back({0, values[order[card++]], -1, -1});
                    } else {
                        const int right = pending.back();
                        pending.pop_back();
                        const int left = pending.back();
                        pending.pop_back();
                        tree.push_back({kOps[ops >> (2 * op++) & 3], 0, left, right});
                    }
                    pending.push_back(static_cast<int>(tree.size()) - 1);
                }
                const int brackets = BracketsOf(tree);
                const int divisions = static_cast<int>(std::count_if(
                    tree.begin(), tree.end(), [](const Node& n) { return n.op == '%'; }));
                const auto [at, added] = forms.try_emplace(FormOf(tree));
                FormFacts& facts = at->second;
                const bool fewer =
                    std::pair(brackets, divisions) < std::pair(facts.brackets, facts.divisions);
                if (added || (whole && !facts.whole) || (whole == facts.whole && fewer))
                    facts = {whole, brackets, divisions};
            }
    } while (std::next_permutation(order.begin(), order.end()));
    return forms;
}

} // namespace quorix::every_tree
