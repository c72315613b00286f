#pragma once
/// \file How room groups and floor areas hear of their members: the drawing's
/// relation graph tells them when a room, group, wall or reference they refer
/// to is modified (kind 1) or erased (kind 2), and when a reference through
/// which they see a member is erased.
class KvDbDatabase;

namespace zq {
/// Installs (or removes) the message handlers of room groups and floor areas.
void watchAreaObjectMessages(bool on);
/// Adds (or removes) the relations of room groups and floor areas to the
/// classes they refer to in the graph of `db`.
void changeAreaObjectRelations(KvDbDatabase* db, bool add);
} // namespace zq
