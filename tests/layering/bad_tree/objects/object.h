// An object header the hook header below must not reach.
