; System routines cartridges call: the sound family, at their fixed addresses.
