#pragma once

#include "game/prelude.h"

namespace game {

ENGINE_ENUM(RenderObjectPhase, None, Constructed, Inited, LateInited, Started, Destroying = 15,
            Destroyed = 16);

// The category by which the object manager keeps its active sets and scene roots.
ENGINE_ENUM(RenderObjectType, Default, Player, Enemy, Bullet, DestroyableObject, BrokenPiece, EnemyDead,
            Effect, PlayerPet, PickItem = 11, Interactable = 12, HighObject = 21, BloodStain = 22, Fog = 23,
            UI = 31);

// When an entity's view goes back to the pool.
ENGINE_ENUM(PoolTiming, None = 0, OnDestroy = 1, OnDisable = 2, OutOfView = 4);
ENGINE_FLAGS(PoolTiming);

// The object manager's walks over every active entity that an entity can leave while it has nothing for them.
enum class EntityWalk : uint8_t { None = 0, OutOfView = 2 };

// Shorthands for the usual pool timings: never, on destruction only, always.
ENGINE_ENUM(PoolLevel, None, Trash, Outside);

// A filter for queries; `All` matches every variant.
ENGINE_ENUM(PoolVarient, None, Dead, All = 9999);

// What happens to a new entity once it has started. The two public enumerations below share these values.
ENGINE_ENUM(CreateSetting, None, CreateObject_TryStoreOnNextCreate, CreateObject_TryStoreAfterCreate,
            CreateEntity_MountAfterCreate, KeepMount, CreateObject_External);
ENGINE_ENUM(CreateObjectSetting, None = 0, Default = 1, TryStoreOnNextCreate = 1, TryStoreAfterCreate = 2,
            KeepMount = 4, External = 5);
ENGINE_ENUM(CreateEntitySetting, None = 0, Default = 0, TryMountAfterCreate = 3, KeepMount = 4);

constexpr int kNoObjectId = -1;

}  // namespace game
