/*
 * Checks which attributes looks_like_test_attr takes for a test marker. Written attributes are
 * lexed and parsed by parse_attribute. Paths with generic arguments are assembled token by token
 * instead, and single segments are also tried on segment_matches_pattern directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/entry/test_attr.h"
#include "tests/host/test_host.h"

namespace qm::entry {
namespace {

using qm::testing::SourceMap;

// The one attribute written in `source`, outer or inner.
Attribute parse_attribute(SourceMap& sources, const std::string& source) {
  const TokenList tokens = sources.lex(source);
  // True only for a match at position 0; inner attributes need another reader.
  const bool inner = source.rfind("#!", 0) == 0;
  auto attributes = parse_whole_input(tokens, [inner](Cursor& cursor) {
    return inner ? read_inner_attributes(cursor) : read_outer_attributes(cursor);
  });
  EXPECT_TRUE(attributes.ok()) << source << ": " << attributes.error().message();
  // The ok() test comes first, so value() is not read after a failed parse. Both failures are
  // recorded and yield an empty Attribute.
  if (!attributes.ok() || attributes.value().size() != 1) {
    ADD_FAILURE() << source << ": expected exactly one attribute";
    return Attribute{};
  }
  return std::move(attributes).value().front();
}

TEST(EntryTestAttr, RecognisesPlainAndPreludeTestAttributes) {
  // A path matches as a bare `test`, or as four segments: `core` or `std`, `prelude`, anything,
  // `test`. A leading `::` is allowed on the long form but not on the short one. Case counts, and
  // arguments or a value rule a match out. `r#v1` passes because its segment may be anything,
  // while `r#core` does not equal `core`.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"#[test]", true},
      {"#![test]", true},
      {"#[::test]", false},
      {"#[test(x)]", false},
      {"#[test = \"x\"]", false},
      {"#[r#test]", false},
      {"#[Test]", false},
      {"#[core::prelude::v1::test]", true},
      {"#[::core::prelude::v1::test]", true},
      {"#[std::prelude::rust_2018::test]", true},
      {"#[::std::prelude::v1::test]", true},
      {"#![std::prelude::v1::test]", true},
      {"#[core::prelude::test]", false},
      {"#[quova::test]", false},
      {"#[core::prelude::v1::test::x]", false},
      {"#[alloc::prelude::v1::test]", false},
      {"#[core::prelude::v1::main]", false},
      {"#[core::Prelude::v1::test]", false},
      {"#[std::prelude::v1::Test]", false},
      {"#[std::prelude::v1::test(x)]", false},
      {"#[std::prelude::v1::test = 1]", false},
      {"#[core::prelude::r#v1::test]", true},
      {"#[r#core::prelude::v1::test]", false},
      {"#[ignore]", false},
  };
  SourceMap sources;
  for (const auto& [source, expected] : cases) {
    EXPECT_EQ(looks_like_test_attr(parse_attribute(sources, source)), expected) << source;
  }
}

// Attribute paths are simple paths, so generic arguments are made by hand here.
PathSegment segment(std::string text, bool with_args) {
  PathSegment result{IdentToken(std::move(text), false, SourceSpan{}), TokenList{}};
  // An empty `<>` is enough to make the argument list non-empty.
  if (with_args) {
    result.args.push_back(PunctToken('<', Spacing::Alone, SourceSpan{}));
    result.args.push_back(PunctToken('>', Spacing::Alone, SourceSpan{}));
  }
  return result;
}

Attribute bare_path_attribute(std::vector<PathSegment> segments) {
  Attribute attribute;
  attribute.form = AttrContentForm::BarePath;
  // A path of n segments has n - 1 separators, so four get three. The check for empty keeps the
  // unsigned subtraction from wrapping, and the size must be read before the next line moves the
  // segments away.
  attribute.path.separators.resize(segments.empty() ? 0 : segments.size() - 1);
  attribute.path.segments = std::move(segments);
  return attribute;
}

TEST(EntryTestAttr, GenericArgumentsNeverMatch) {
  EXPECT_FALSE(segment_matches_pattern(segment("v1", true), "*"));
  EXPECT_TRUE(segment_matches_pattern(segment("v1", false), "*"));
  EXPECT_FALSE(segment_matches_pattern(segment("test", true), "test"));

  EXPECT_FALSE(looks_like_test_attr(bare_path_attribute({segment("test", true)})));
  EXPECT_FALSE(
      looks_like_test_attr(bare_path_attribute({segment("core", false), segment("prelude", false),
                                                segment("v1", true), segment("test", false)})));
  EXPECT_TRUE(
      looks_like_test_attr(bare_path_attribute({segment("core", false), segment("prelude", false),
                                                segment("v1", false), segment("test", false)})));
}

}  // namespace
}  // namespace qm::entry
