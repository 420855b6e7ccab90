// Hashed containers that iterate in insertion order, for wherever order can be seen: in play, in a save or
// on screen. They read like the standard ones, and an entry stays where it is until it is erased.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace engine {

inline size_t CombineHashes(size_t seed, size_t hash) {
  return seed ^ (hash + 0x9e3779b97f4a7c15 + (seed << 6) + (seed >> 2));
}

// std::hash, extended to pairs and tuples.
template <class T>
struct Hash : std::hash<T> {};

template <class... Ts>
size_t HashOf(const Ts&... values) {
  size_t seed = 0;
  ((seed = CombineHashes(seed, Hash<Ts>()(values))), ...);
  return seed;
}

template <class A, class B>
struct Hash<std::pair<A, B>> {
  size_t operator()(const std::pair<A, B>& pair) const { return HashOf(pair.first, pair.second); }
};

template <class... Ts>
struct Hash<std::tuple<Ts...>> {
  size_t operator()(const std::tuple<Ts...>& tuple) const { return std::apply(HashOf<Ts...>, tuple); }
};

// What OrderedMap and OrderedSet share: a list of entries, and an index into it.
//
// The index lives in storage of its own and is made, used and unmade only in the bodies of the functions. So
// a class that merely holds a table, as most of the game's headers do, leaves the hash table's class template
// alone: instantiating it took some 12 ms for each kind of table in every file that saw one.
template <class Key, class Entry, class Hasher>
class OrderedTable {
 public:
  using key_type = Key;
  using value_type = Entry;
  using iterator = typename std::list<Entry>::iterator;
  using const_iterator = typename std::list<Entry>::const_iterator;

  OrderedTable() { new (indexStorage) Index(); }
  OrderedTable(std::initializer_list<Entry> list) : OrderedTable() { insert(list.begin(), list.end()); }
  template <class Iterator>
  OrderedTable(Iterator first, Iterator last) : OrderedTable() {
    insert(first, last);
  }
  OrderedTable(const OrderedTable& other) : OrderedTable() { insert(other.begin(), other.end()); }
  // A list keeps its entries' iterators valid as it moves, so the index moves along with it.
  OrderedTable(OrderedTable&& other) noexcept
      : entries(std::move(other.entries)),
        spares(std::move(other.spares)),
        insertIntoSpare(std::exchange(other.insertIntoSpare, nullptr)) {
    new (indexStorage) Index(std::move(other.index()));
  }
  ~OrderedTable() { index().~Index(); }
  OrderedTable& operator=(OrderedTable&& other) noexcept {
    index() = std::move(other.index());
    entries = std::move(other.entries);
    spares = std::move(other.spares);
    insertIntoSpare = std::exchange(other.insertIntoSpare, nullptr);
    return *this;
  }
  OrderedTable& operator=(const OrderedTable& other) { return *this = OrderedTable(other); }

  iterator begin() { return entries.begin(); }
  iterator end() { return entries.end(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }
  const Entry& front() const { return entries.front(); }
  const Entry& back() const { return entries.back(); }
  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  void reserve(size_t count) { index().reserve(count); }

  bool contains(const Key& key) const { return index().contains(key); }
  iterator find(const Key& key) {
    const auto found = index().find(key);
    return found == index().end() ? end() : found->second;
  }
  const_iterator find(const Key& key) const { return const_cast<OrderedTable*>(this)->find(key); }

  // An entry that is already there keeps its place and its value.
  std::pair<iterator, bool> insert(Entry entry) {
    if (insertIntoSpare) {
      if (const iterator found = find(KeyOf(entry)); found != end()) return {found, false};
      return insertIntoSpare(*this, entry);
    }
    const auto [found, added] = index().try_emplace(KeyOf(entry));
    if (added) found->second = entries.insert(end(), std::move(entry));
    return {found->second, added};
  }
  template <class Iterator>
  void insert(Iterator first, Iterator last) {
    for (; first != last; ++first) insert(*first);
  }
  template <class... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    return insert(Entry(std::forward<Args>(args)...));
  }

  iterator erase(const_iterator position) {
    index().erase(KeyOf(*position));
    return entries.erase(position);
  }
  size_t erase(const Key& key) {
    const iterator found = find(key);
    if (found == end()) return 0;
    erase(const_iterator(found));
    return 1;
  }
  // Erases as erase does, but keeps the entry's storage, holding nothing, for a later insertion, which then
  // allocates nothing: for a table whose entries come and go all the time.
  size_t EraseKeepingRoom(const Key& key) {
    auto node = index().extract(key);
    if (node.empty()) return 0;
    if (!spares) {
      spares = std::unique_ptr<Spares, void (*)(Spares*)>(new Spares(), [](Spares* kept) { delete kept; });
      insertIntoSpare = &InsertIntoSpare;
    }
    const iterator entry = node.mapped();
    spares->entries.splice(spares->entries.end(), entries, entry);
    std::destroy_at(&*entry);
    std::construct_at(&*entry);
    node.key() = Key();
    spares->index.insert(std::move(node));
    return 1;
  }
  // Moves the entry of `from` to the end under the key `to`, as erasing and inserting it would, but in its
  // own storage, so that nothing is allocated. False, changing nothing, when `from` is absent or `to`
  // present.
  bool Rekey(const Key& from, const Key& to) {
    if (index().contains(to)) return false;
    auto node = index().extract(from);
    if (node.empty()) return false;
    const iterator entry = node.mapped();
    entries.splice(entries.end(), entries, entry);
    if constexpr (std::is_same_v<Key, Entry>) {
      *entry = to;
    } else {
      auto value = std::move(entry->second);
      std::destroy_at(&*entry);
      std::construct_at(&*entry, to, std::move(value));
    }
    node.key() = to;
    index().insert(std::move(node));
    return true;
  }
  template <class Predicate>
  size_t EraseIf(Predicate predicate) {
    const size_t before = size();
    for (auto it = begin(); it != end();) it = predicate(*it) ? erase(const_iterator(it)) : std::next(it);
    return before - size();
  }
  void clear() {
    index().clear();
    entries.clear();
  }

  bool operator==(const OrderedTable& other) const { return entries == other.entries; }

 private:
  static const Key& KeyOf(const Entry& entry) {
    if constexpr (std::is_same_v<Key, Entry>) {
      return entry;
    } else {
      return entry.first;
    }
  }

  using Index = std::unordered_map<Key, iterator, Hasher>;
  // The size of the standard library's hash table, whatever it holds, with a hasher that holds nothing.
  static constexpr size_t kIndexSize = 7 * sizeof(void*);

  // The storage of erased entries, in a list and an index of their own, all under the empty key. Made and
  // used only by EraseKeepingRoom and what it sets, so that no other table builds its index's class.
  struct Spares {
    std::list<Entry> entries;
    std::unordered_multimap<Key, iterator, Hasher> index;
  };
  static std::pair<iterator, bool> InsertIntoSpare(OrderedTable& table, Entry& entry) {
    Spares& kept = *table.spares;
    if (kept.index.empty()) {
      const auto [found, added] = table.index().try_emplace(KeyOf(entry));
      found->second = table.entries.insert(table.end(), std::move(entry));
      return {found->second, true};
    }
    auto node = kept.index.extract(kept.index.begin());
    const iterator place = kept.entries.begin();
    table.entries.splice(table.entries.end(), kept.entries, place);
    std::destroy_at(&*place);
    std::construct_at(&*place, std::move(entry));
    node.key() = KeyOf(*place);
    node.mapped() = place;
    table.index().insert(std::move(node));
    return {place, true};
  }

  Index& index() {
    static_assert(sizeof(Index) == kIndexSize && alignof(Index) == alignof(void*));
    return *std::launder(reinterpret_cast<Index*>(indexStorage));
  }
  const Index& index() const { return const_cast<OrderedTable*>(this)->index(); }

  std::list<Entry> entries;
  alignas(void*) std::byte indexStorage[kIndexSize];
  std::unique_ptr<Spares, void (*)(Spares*)> spares{nullptr, nullptr};
  std::pair<iterator, bool> (*insertIntoSpare)(OrderedTable&, Entry&) = nullptr;
};

template <class Key, class Hasher = Hash<Key>>
class OrderedSet : public OrderedTable<Key, Key, Hasher> {
 public:
  using OrderedTable<Key, Key, Hasher>::OrderedTable;
};

template <class Key, class Value, class Hasher = Hash<Key>>
class OrderedMap : public OrderedTable<Key, std::pair<const Key, Value>, Hasher> {
 public:
  using mapped_type = Value;
  using OrderedTable<Key, std::pair<const Key, Value>, Hasher>::OrderedTable;

  // Null when the key is absent.
  Value* Find(const Key& key) {
    const auto found = this->find(key);
    return found == this->end() ? nullptr : &found->second;
  }
  const Value* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

  Value GetOr(const Key& key, Value fallback = {}) const {
    const Value* value = Find(key);
    return value ? *value : std::move(fallback);
  }

  Value& operator[](const Key& key) { return try_emplace(key).first->second; }
  Value& at(const Key& key) {
    Value* value = Find(key);
    if (!value) throw std::out_of_range("the key is not in the map");
    return *value;
  }
  const Value& at(const Key& key) const { return const_cast<OrderedMap*>(this)->at(key); }

  template <class... Args>
  auto try_emplace(const Key& key, Args&&... args) {
    if (const auto found = this->find(key); found != this->end()) return std::pair(found, false);
    return this->insert({key, Value(std::forward<Args>(args)...)});
  }
  void insert_or_assign(const Key& key, Value value) {
    if (Value* existing = Find(key)) {
      *existing = std::move(value);
    } else {
      this->insert({key, std::move(value)});
    }
  }
};

}  // namespace engine
