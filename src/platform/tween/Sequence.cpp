/*
 * Passes each builder call on to the SequenceTween behind the handle and returns the handle itself
 * for chaining. If there is none, the call does nothing.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceTween.h"

namespace rw {

Sequence::Sequence(SequenceTween* s) : Tween(s) {}

// Looked up on each call. The cast gives null both for an empty handle and for a tween of another
// kind, so callers need just one check.
SequenceTween* Sequence::seq() const { return dynamic_cast<SequenceTween*>(get()); }

Sequence& Sequence::Append(Tween t) {
  if (SequenceTween* s = seq()) s->Append(t.get());
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  if (SequenceTween* s = seq()) s->Join(t.get());
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween t) {
  if (SequenceTween* s = seq()) s->Insert(atPosition, t.get());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceTween* s = seq()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> cb) {
  if (SequenceTween* s = seq()) s->AppendCallback(std::move(cb));
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> cb) {
  if (SequenceTween* s = seq()) s->InsertCallback(atPosition, std::move(cb));
  return *this;
}

}  // namespace rw
