// The runtime builder expression of the generated code.
#include <utility>

#include "../../host/builder.h"
#include "generator_parts.h"

namespace qm::entry {

namespace {

// `. NAME ( ARGUMENT )`; the argument keeps the spans it carries.
void append_option_call(TokenList& chain, std::string_view name, TokenList argument,
                        SourceSpan span) {
  // The dot, name and parentheses share one span, while the argument list is moved into the group
  // unchanged.
  append_dot_at(chain, span);
  append_word_at(chain, name, span);
  append_group_at(chain, GroupDelimiter::Parenthesis, std::move(argument), span);
}

}  // namespace

// Stops before the build step. build_call supplies that separately and starts with the method
// name, so whoever joins the two must add the dot between them.
TokenList builder_chain(const EntryConfig& config, const TokenList& crate_path,
                        SourceSpan start_span) {
  TokenList chain = new_token_list();
  append_token_list(chain, crate_path);
  append_path_sep_at(chain, start_span);
  append_word_at(chain, "runtime", start_span);
  append_path_sep_at(chain, start_span);
  append_word_at(chain, "Builder", start_span);
  append_path_sep_at(chain, start_span);
  // Local starts from `new_current_thread` as well; it differs only in the call that build_call
  // makes.
  append_word_at(chain,
                 config.flavor == Flavor::MultiThread ? "new_multi_thread" : "new_current_thread",
                 start_span);
  append_group_at(chain, GroupDelimiter::Parenthesis, new_token_list(), start_span);

  if (config.worker_threads) {
    TokenList count = new_token_list();
    append_usize(count, *config.worker_threads);
    append_option_call(chain, "worker_threads", std::move(count), start_span);
  }
  // Tests whether the option was given, not its value: an explicit false still generates
  // `.start_paused(false)`.
  if (config.start_paused) {
    TokenList paused = new_token_list();
    append_bool(paused, *config.start_paused);
    append_option_call(chain, "start_paused", std::move(paused), start_span);
  }
  // The argument path gets no `start_span`; its tokens keep the spans that panic_behavior_tokens
  // gave them.
  if (config.unhandled_panic) {
    append_option_call(chain, "unhandled_panic",
                       panic_behavior_tokens(*config.unhandled_panic, crate_path), start_span);
  }
  return chain;
}

TokenList build_call(Flavor flavor, SourceSpan start_span) {
  TokenList call = new_token_list();
  if (flavor != Flavor::Local) {
    append_word_at(call, "build", start_span);
    append_group_at(call, GroupDelimiter::Parenthesis, new_token_list(), start_span);
    return call;
  }
  // Builds `build_local(Default::default())`. The argument names no type, so the generated code
  // leaves it to inference from the parameter.
  TokenList argument = new_token_list();
  append_word_at(argument, "Default", start_span);
  append_path_sep_at(argument, start_span);
  append_word_at(argument, "default", start_span);
  append_group_at(argument, GroupDelimiter::Parenthesis, new_token_list(), start_span);
  append_word_at(call, "build_local", start_span);
  append_group_at(call, GroupDelimiter::Parenthesis, std::move(argument), start_span);
  return call;
}

}  // namespace qm::entry
