; System routines cartridges call: the draw family, at their fixed addresses.
